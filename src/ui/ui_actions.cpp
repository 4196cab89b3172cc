/*
 * Binds the action names used by buttons to calls on the game's assistants and components. Each
 * helper wraps one way of finding the target: On searches from the pressed object, while Ui,
 * Session and Service go to the assistant that main() returns. The lookup sits inside the stored
 * callback, so it happens at the press and not at registration. Actions that need more than one
 * call are registered directly.
 */
#include "ui/ui_actions.h"

#include <cstdlib>

#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "platform/ui_controls.h"
#include "platform/world.h"
#include "progress/kelo_store_purchaser.h"
#include "progress/profile_assistant.h"
#include "session/session_assistant.h"
#include "ui/audio_assistant.h"
#include "ui/cpanel.h"
#include "ui/debug_panel.h"
#include "ui/service_assistant.h"
#include "ui/start_scenes.h"
#include "ui/ui_assistant.h"

namespace cf {

namespace {

// The nearest component of type T on the source or above it, else the first in the world.
template <class T>
T* Near(SceneObject& source) {
    // The search starts at the source, so a button inside one of several offers reaches the
    // purchaser of its own offer.
    for (SceneObject* o = &source; o; o = o->parent())
        if (T* t = o->GetComponent<T>()) return t;
    // This may find nothing, which is why On tests the result and lets such a press do nothing.
    return source.world().FindFirst<T>();
}

template <class T>
void On(UIActions& a, const std::string& name, void (T::*method)()) {
    a.Register(name, [method](SceneObject& source, const std::string&) {
        if (T* t = Near<T>(source)) (t->*method)();
    });
}

// The callback gets the assistant and the action's argument; needsArg is passed on to Register.
// These actions belong to a scene with a live UIAssistant, as main() is used directly.
template <class F>
void Ui(UIActions& a, const std::string& name, F f, bool needsArg) {
    a.Register(
        name, [f](SceneObject&, const std::string& arg) { f(*UIAssistant::main(), arg); },
        needsArg);
}

void Session(UIActions& a, const std::string& name, void (SessionAssistant::*method)()) {
    a.Register(name, [method](SceneObject&, const std::string&) {
        (SessionAssistant::main()->*method)();
    });
}

void Service(UIActions& a, const std::string& name, void (ServiceAssistant::*method)()) {
    a.Register(name, [method](SceneObject&, const std::string&) {
        (ServiceAssistant::main()->*method)();
    });
}

}  // namespace

// Nothing is looked up here but the action table, so this can run before a scene has been built.
void RegisterUiActions(World& world) {
    UIActions& a = UIActions::Of(world);
    Ui(
        a, "UIAssistant.ShowPage",
        [](UIAssistant& ui, const std::string& page) { ui.ShowPage(page); }, true);
    Ui(
        a, "UIAssistant.ShowPreviousPage",
        [](UIAssistant& ui, const std::string&) { ui.ShowPreviousPage(); }, false);
    // SetPanelVisible changes neither the current page nor the history, and unlike ShowPage it
    // doesn't test here whether a panel is animating.
    Ui(
        a, "UIAssistant.ShowPanel",
        [](UIAssistant& ui, const std::string& panel) { ui.SetPanelVisible(panel, true); }, true);
    Ui(
        a, "UIAssistant.HidePanel",
        [](UIAssistant& ui, const std::string& panel) { ui.SetPanelVisible(panel, false); }, true);

    Session(a, "SessionAssistant.Continue", &SessionAssistant::Continue);
    Session(a, "SessionAssistant.AddExtraMoves", &SessionAssistant::AddExtraMoves);
    Session(a, "SessionAssistant.AddExtraTime", &SessionAssistant::AddExtraTime);
    Session(a, "SessionAssistant.PlayNextLevel", &SessionAssistant::PlayNextLevel);
    Session(a, "SessionAssistant.RestartLevel", &SessionAssistant::RestartLevel);
    Session(a, "SessionAssistant.Quit", &SessionAssistant::Quit);

    // The level popup's play button: the level starts only once no panel animates.
    a.Register("StarLevelButton", [](SceneObject&, const std::string&) {
        if (CPanel::uiAnimation() > 0) return;
        FieldAssistant::main()->StartLevel();
    });

    // "current": the level the player has reached, or the campaign's last one beyond it.
    a.Register(
        "Level.LoadLevel",
        [](SceneObject&, const std::string& arg) {
            // With "current" and a profile at level 12 this asks for the highest level up to 12;
            // without a profile it asks up to 1. Other text goes through atoi, so "7" gives 7 and
            // text that doesn't start with a number gives 0.
            int level = 0;
            if (arg == "current") {
                const UserProfile* p = ProfileAssistant::Profile();
                level = Level::HighestUpTo(p ? p->current_level : 1);
            } else {
                level = std::atoi(arg.c_str());
            }
            Level::LoadLevel(level);
        },
        true);

    a.Register("AudioAssistant.MuteButton", [](SceneObject&, const std::string&) {
        // The state has to change before the icons are updated, since they are to show the new
        // one.
        AudioAssistant::main()->MuteButton();
        // Every mute icon shows the new state, the hidden page's too.
        for (MuteIcon* icon : World::Current().FindAll<MuteIcon>(true))
            icon->UpdateIcon();
    });

    // A game scene can hold one purchaser for each store offer, so these two depend on the search
    // upwards from the button.
    On(a, "KeloStorePurchaser.Press", &KeloStorePurchaser::Press);
    On(a, "KeloStorePurchaser.OK_Button", &KeloStorePurchaser::OK_Button);

    Service(a, "ServiceAssistant.RateIt", &ServiceAssistant::RateIt);
    Service(a, "ServiceAssistant.Later", &ServiceAssistant::Later);
    Service(a, "ServiceAssistant.NoThanks", &ServiceAssistant::NoThanks);
    Service(a, "ServiceAssistant.DownloadUpdate", &ServiceAssistant::DownloadUpdate);

    On(a, "StartGame.Play", &StartGame::Play);
    On(a, "StartGame.Rate", &StartGame::Rate);
    On(a, "StartGame.MoreGame", &StartGame::MoreGame);
    On(a, "StartGame.Exit", &StartGame::Exit);
    On(a, "StartGame.Quit", &StartGame::Quit);

    On(a, "DebugPanel.Toggle", &DebugPanel::Toggle);
}

}  // namespace cf

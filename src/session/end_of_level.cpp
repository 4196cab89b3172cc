// The end of a level: setting off what is left on a won board, recording the result in the
// profile and showing the win or lose page; and the weeds' growth during play.

#include "board/level_profile.h"
#include "board/utils.h"
#include "chips/chip.h"
#include "chips/chip_behaviour.h"
#include "chips/weed.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "progress/user_profile.h"
#include "session/session_assistant.h"
#include "ui/audio_assistant.h"
#include "ui/cpanel.h"
#include "ui/game_camera.h"
#include "ui/ui_assistant.h"

namespace cf {

namespace {
void ShowPage(const std::string& name) {
    if (UIAssistant* ui = UIAssistant::main()) ui->ShowPage(name);
}
void HideField() {
    if (GameCamera* camera = GameCamera::main()) camera->HideField();
}
}  // namespace

std::vector<Chip*> SessionAssistant::FindPowerups() {
    std::vector<Chip*> found;
    for (IBomb* bomb : world().FindAll<IBomb>())
        if (Chip* c = bomb->chip.get()) found.push_back(c);
    return found;
}

Routine SessionAssistant::CollapseAllPowerups() {
    co_await Utils::WaitFor([this] { return CanIWait(); }, 0.5f);
    for (;;) {
        std::vector<Ref<Chip>> waiting;
        for (Chip* c : FindPowerups())
            if (!c->destroying) waiting.emplace_back(c);
        if (FindPowerups().empty()) break;
        if (!waiting.empty()) {
            EventCounter();
            int i = world().random().Range(0, static_cast<int>(waiting.size()) - 1);
            if (Chip* c = waiting[static_cast<size_t>(i)].get()) c->DestroyChip();
        }
        co_await Utils::WaitFor([this] { return CanIWait(); }, 0.5f);
    }
    co_await Utils::WaitFor([this] { return CanIWait(); }, 0.5f);
}

// Every powerup left goes off. Turning the moves or seconds left into bombs comes with the
// bombs' own patterns; until then a win keeps its leftover moves.
Routine SessionAssistant::BurnLastMovesToPowerups() {
    co_await CollapseAllPowerups();
}

Routine SessionAssistant::YouWin() {
    AudioAssistant::Shot("YouWin");
    world().prefs().SetInt("FirstPass", 1);
    isPlaying = false;
    auto level = LevelProfile::main();
    if (UserProfile* profile = ProfileAssistant::Profile()) {
        (*profile)["live"] += 1;  // the life taken at the start comes back
        if (level) {
            if (profile->current_level == level->level && Level::Get(level->level + 1))
                profile->current_level += 1;
            profile->SetScore(level->level, score);
        }
    }
    HideField();
    co_await NextFrame();
    while (CPanel::uiAnimation() > 0)
        co_await NextFrame();
    co_await NextFrame();
    ShowPage("YouWin");
    if (ProfileAssistant* p = ProfileAssistant::main()) p->TryToSaveProfile("YouWin");
    levelDecided = true;
}

void SessionAssistant::ShowYouWinPopup() {
    auto level = LevelProfile::main();
    UserProfile* profile = ProfileAssistant::Profile();
    if (!level || !profile || profile->GetScore(level->level) >= score) {
        ShowPage("YouWin");
        return;
    }
    profile->SetScore(level->level, score);
    ShowPage("YouWinBestScore");
}

void SessionAssistant::ShowLosePopup() {
    AudioAssistant::Shot("YouLose");
    isPlaying = false;
    HideField();
    ShowPage("YouLose");
    levelDecided = true;
}

// The growth step waits for a player swap made since the previous step, held for 0.1 s, and
// then for the board to rest; the swaps since the last weed hit then become new weeds. So each
// move in which no weed was hit grows one weed, once its cascade has settled.
Routine SessionAssistant::IllnessRoutine() {
    Weed::lastWeedCrush() = swapEvent;
    Weed::seed() = 0;
    co_await WaitSeconds(1);
    if (Weed::all().empty()) co_return;
    int grownAt = swapEvent;
    for (;;) {
        co_await Utils::WaitFor([this, &grownAt] { return swapEvent > grownAt; }, 0.1f);
        co_await Utils::WaitFor([this] { return CanIWait(); }, 0.1f);
        grownAt = swapEvent;
        if (Weed::lastWeedCrush() < swapEvent) {
            Weed::seed() += swapEvent - Weed::lastWeedCrush();
            Weed::lastWeedCrush() = swapEvent;
        }
        Weed::Grow();
        if (Weed::all().empty()) co_return;
    }
}

}  // namespace cf

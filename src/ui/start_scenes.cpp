/*
 * Runs two small scenes: one waits a random time behind a changing text and then loads the next,
 * the other turns button presses into named calls on a bridge. Loading starts its two routines
 * side by side. StartGame reads the channel once in Start, sets the buttons and label by it, and
 * uses the stored value again when Exit picks its operation.
 */
#include "ui/start_scenes.h"

#include <vector>

#include "platform/application_events.h"
#include "platform/render.h"
#include "platform/world.h"
#include "ui/ui_timings.h"

namespace cf {

namespace {
struct StartGameStatics {
    StartGame::Links links;
};
}  // namespace

// --- Loading -----------------------------------------------------------------------------------

void Loading::Awake() {
    if (!loadingText)
        if (SceneObject* t = gameObject().Find("Text"))
            loadingText = t->GetComponent<TextRenderer>();
}

void Loading::Start() {
    // Drawn before the routines start, because LoadRoutine takes its wait from this field.
    delay = world().random().Range(5, 11);
    StartRoutine(TextRoutine());
    StartRoutine(LoadRoutine());
}

Routine Loading::TextRoutine() {
    // The wait comes first, so the text the scene was built with stays for one step before
    // kTexts[0]. The index then runs 0, 1, 2, 3, 0.
    for (int i = 0;; i = (i + 1) % 4) {
        co_await WaitUnscaled(ui_timing::kLoadingTextStep);
        if (TextRenderer* t = loadingText.get()) t->SetText(kTexts[i]);
    }
}

Routine Loading::LoadRoutine() {
    co_await WaitUnscaled(static_cast<float>(delay));
    world().LoadScene(kStartScene);
}

// --- StartGame ---------------------------------------------------------------------------------

StartGame::Links& StartGame::links() {
    return World::Current().Get<StartGameStatics>().links;
}

namespace {
// Every object of a name under `root`, inactive ones included: each screen orientation has its
// own copy of the buttons.
void CollectNamed(SceneObject& root, const std::string& name, std::vector<SceneObject*>& out) {
    // The root itself is not tested. An object is added before its descendants, so the first entry
    // is the first in tree order.
    for (SceneObject* c : root.children()) {
        if (c->name() == name) out.push_back(c);
        CollectNamed(*c, name, out);
    }
}
std::vector<SceneObject*> Named(SceneObject& root, const std::string& name) {
    std::vector<SceneObject*> out;
    CollectNamed(root, name, out);
    return out;
}
}  // namespace

void StartGame::Awake() {
    auto first = [this](const char* name) -> SceneObject* {
        auto all = Named(gameObject(), name);
        return all.empty() ? nullptr : all.front();
    };
    if (!btnRate) btnRate = first("Rate");
    if (!btnMore) btnMore = first("More");
    if (!btnExit) btnExit = first("Exit");
    if (!textPrivacyPolicy)
        if (SceneObject* b = first("ExitOrPrivacy"))
            if (SceneObject* label = b->Find("Label"))
                textPrivacyPolicy = label->GetComponent<TextRenderer>();
}

void StartGame::Start() {
    auto& l = links();
    // Without a getChannel link the channel is empty, which counts as a channel other than
    // "appstore": the label reads "退出" and the "Exit" objects are hidden.
    channel = l.getChannel ? l.getChannel() : std::string();
    const bool appstore = channel == "appstore";
    const char* label = appstore ? "隐私政策" : "退出";
    if (channel == "xiaomi")
        for (SceneObject* more : Named(gameObject(), "More"))
            more->SetActive(false);
    for (SceneObject* exit : Named(gameObject(), "Exit"))
        exit->SetActive(appstore);
    for (SceneObject* b : Named(gameObject(), "ExitOrPrivacy"))
        if (SceneObject* l2 = b->Find("Label"))
            if (auto* t = l2->GetComponent<TextRenderer>()) t->SetText(label);
    // A label set beforehand may stand outside the "ExitOrPrivacy" objects, so it is written on
    // its own.
    if (TextRenderer* t = textPrivacyPolicy.get()) t->SetText(label);
}

void StartGame::Call(const std::string& operation) const {
    auto& l = StartGame::links();
    if (l.call) l.call(operation);
}

void StartGame::Play() {
    world().LoadScene(kGameScene);
    Call("hideBannerAd");
}

void StartGame::Rate() {
    Call("showRate");
}

void StartGame::MoreGame() {
    Call("showMoreGame");
}

void StartGame::Exit() {
    Call(channel == "appstore" ? "showPrivacyPolicy" : "showExit");
}

void StartGame::Quit() {
    ApplicationEvents::Of(world()).RequestQuit();
}

}  // namespace cf

#include "ui/start_scenes.h"

#include "platform/application_events.h"
#include "platform/render.h"
#include "platform/world.h"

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
    delay = world().random().Range(5, 11);
    StartRoutine(TextRoutine());
    StartRoutine(LoadRoutine());
}

Routine Loading::TextRoutine() {
    for (int i = 0;; i = (i + 1) % 4) {
        co_await WaitUnscaled(0.5f);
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

void StartGame::Awake() {
    auto find = [this](const char* name) { return gameObject().Find(name); };
    if (!btnRate) btnRate = find("Rate");
    if (!btnMore) btnMore = find("More");
    if (!btnExit) btnExit = find("Exit");
    if (!textPrivacyPolicy)
        if (SceneObject* label = find("ExitOrPrivacy/Label"))
            textPrivacyPolicy = label->GetComponent<TextRenderer>();
}

void StartGame::Start() {
    auto& l = links();
    channel = l.getChannel ? l.getChannel() : std::string();
    if (channel == "xiaomi")
        if (SceneObject* more = btnMore.get()) more->SetActive(false);
    const bool appstore = channel == "appstore";
    if (SceneObject* exit = btnExit.get()) exit->SetActive(appstore);
    if (TextRenderer* t = textPrivacyPolicy.get()) t->SetText(appstore ? "隐私政策" : "退出");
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

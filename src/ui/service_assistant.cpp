#include "ui/service_assistant.h"

#include "platform/ui_controls.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "ui/cpanel.h"
#include "ui/ui_assistant.h"

namespace cf {

namespace {
struct ServiceStatics {
    Ref<ServiceAssistant> main;
};
struct BackKeyStatics {
    long long frame = -1;
};
constexpr const char* kRated = "Rated";
constexpr const char* kRateItPage = "RateIt";  // the page and its panel

void HidePanel(const char* name) {
    UIAssistant::main()->SetPanelVisible(name, false);
}
}  // namespace

ServiceAssistant* ServiceAssistant::main() {
    return World::Current().Get<ServiceStatics>().main.get();
}

void ServiceAssistant::Awake() {
    world().Get<ServiceStatics>().main = this;
}

void ServiceAssistant::OnDestroy() {
    auto& st = world().Get<ServiceStatics>();
    if (st.main == this) st.main.reset();
}

void ServiceAssistant::Start() {
    UIAssistant::onShowPage().Subscribe(*this, [this](std::string page) { LevelMapPopup(page); });
    rate_it_showed = world().prefs().GetInt(kRated, 0) == 1;
}

void ServiceAssistant::LevelMapPopup(const std::string& page) {
    StartRoutine(LevelMapPopupRoutine(page));
}

Routine ServiceAssistant::LevelMapPopupRoutine(std::string page) {
    if (page != "LevelList") co_return;
    while (CPanel::uiAnimation() > 0)
        co_await NextFrame();
    UIAssistant* ui = UIAssistant::main();
    const UserProfile* profile = ProfileAssistant::Profile();
    if (ui->GetCurrentPage() != page || rate_it_showed || !profile ||
        profile->current_level < kFirstLevel)
        co_return;
    // Drawn only when everything else holds, so a visit below level 10 never moves the
    // game's random source.
    if (world().random().Value() > kChance) co_return;
    co_await NextFrame();
    UIAssistant::main()->ShowPage(kRateItPage);
}

void ServiceAssistant::RateIt() {
    // GetAppLink gives no link on our platforms: there is nothing to open.
    rate_it_showed = true;
    world().prefs().SetInt(kRated, 1);
    StartRoutine(CloseRateIt());
}

void ServiceAssistant::Later() {
    rate_it_showed = true;
    StartRoutine(CloseRateIt());
}

void ServiceAssistant::NoThanks() {
    rate_it_showed = true;
    world().prefs().SetInt(kRated, 1);
    StartRoutine(CloseRateIt());
}

Routine ServiceAssistant::CloseRateIt() {
    // A page change is refused while a panel animates.
    co_await WaitWhile([] { return CPanel::uiAnimation() > 0; });
    UIAssistant* ui = UIAssistant::main();
    const bool onItsPage = ui->GetCurrentPage() == kRateItPage;
    if (onItsPage) ui->ShowPreviousPage();
    // Shown as a bare panel, or with no page under it: the panel itself goes.
    if (!onItsPage || ui->GetCurrentPage() == kRateItPage) ui->SetPanelVisible(kRateItPage, false);
}

void ServiceAssistant::DownloadUpdate() {
    HidePanel("NewVersion");
}

void AndroidBackButton::Update() {
    const Input& in = world().input();
    // A platform dialog over the game takes the key itself.
    if (!in.backKeyDown() || in.backKeyHeld()) return;
    // One press, one screen: the first back button of the frame takes it.
    long long& taken = world().Get<BackKeyStatics>().frame;
    if (taken == world().clock().frameCount) return;
    taken = world().clock().frameCount;
    if (Button* b = GetComponent<Button>()) b->Click();
}

}  // namespace cf

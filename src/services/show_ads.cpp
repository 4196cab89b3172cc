/*
 * Turns opened popups and pressed buttons into ad requests on the channel bridge. ShowAds works by
 * frames: enabling it sets a flag that its next Update uses up. ButtonAds works by named interface
 * actions, which find their target through an instance kept in the world. Both do nothing when
 * there is no bridge.
 */
#include "services/show_ads.h"

#include <map>

#include "platform/ui_controls.h"
#include "platform/world.h"
#include "services/nsdk_manager.h"

namespace cf {

namespace {

struct ButtonAdsStatics {
    Ref<ButtonAds> instance;
};

NSdkManager* Bridge() {
    return NSdkManager::instance();
}

}  // namespace

// --- ShowAds ------------------------------------------------------------------------------

const std::vector<std::string>& ShowAds::RequestsFor(const std::string& objectName) {
    static const std::vector<std::string> kBannerAndInterstitial{"showBannerAd", "showInsertAd"};
    static const std::vector<std::string> kBanner{"showBannerAd"};
    static const std::vector<std::string> kNothing;
    // The map holds pointers to the static lists above, which live as long as it does, so the
    // reference returned stays valid. Names must match exactly: "Store" asks for two ads, "store"
    // for none.
    static const std::map<std::string, const std::vector<std::string>*> kByName{
        {"WinPopup", &kBannerAndInterstitial},
        {"LosePopup", &kBannerAndInterstitial},
        {"Store", &kBannerAndInterstitial},
        {"NoMoreMovesPopup", &kBanner}};
    auto it = kByName.find(objectName);
    return it == kByName.end() ? kNothing : *it->second;
}

void ShowAds::Update() {
    if (!pending_) return;
    // Cleared before the bridge is looked up, so each opening makes one attempt; without a bridge
    // the request is dropped, not retried on the next frame.
    pending_ = false;
    NSdkManager* sdk = Bridge();
    if (!sdk) return;
    for (const std::string& request : RequestsFor(gameObject().name())) {
        if (request == "showBannerAd")
            sdk->showBannerAd("", nullptr);
        else
            sdk->showInsertAd("", nullptr);
    }
}

// --- ButtonAds ----------------------------------------------------------------------------

ButtonAds* ButtonAds::instance() {
    World& world = World::Current();
    if (ButtonAds* started = world.Get<ButtonAdsStatics>().instance.get()) return started;
    return world.FindFirst<ButtonAds>();
}

void ButtonAds::Start() {
    world().Get<ButtonAdsStatics>().instance = this;
}

void ButtonAds::OnDestroy() {
    auto& st = world().Get<ButtonAdsStatics>();
    // A ButtonAds started later may have taken the slot; clearing it without this test would unset
    // the newer one when the older is destroyed.
    if (st.instance == this) st.instance.reset();
}

void ButtonAds::ShowBanner() {
    if (NSdkManager* sdk = Bridge()) sdk->showBannerAd("", nullptr);
}

void ButtonAds::HideBanner() {
    if (NSdkManager* sdk = Bridge()) sdk->hideBannerAd("", nullptr);
}

void ButtonAds::PlayHideBaner() {
    HideBanner();
    isPlayGame = true;
}

void ButtonAds::MapButtonPause() {
    isPlayGame = false;
}

void ButtonAds::ExitStoreButton() {
    // After PlayHideBaner the flag is true and closing the store keeps the banner hidden; after
    // MapButtonPause it is false and the banner returns.
    if (isPlayGame)
        HideBanner();
    else
        ShowBanner();
}

void RegisterAdActions(World& world) {
    UIActions& actions = UIActions::Of(world);
    auto on = [&](const char* name, void (ButtonAds::*method)()) {
        actions.Register(std::string("ButtonAds.") + name,
                         [method](SceneObject&, const std::string&) {
                             // The instance is looked up at each press, not at registration, so
                             // actions can be registered before any ButtonAds exists.
                             if (ButtonAds* ads = ButtonAds::instance()) (ads->*method)();
                         });
    };
    on("ShowBanner", &ButtonAds::ShowBanner);
    on("HideBanner", &ButtonAds::HideBanner);
    on("PlayHideBaner", &ButtonAds::PlayHideBaner);
    on("MapButtonPause", &ButtonAds::MapButtonPause);
    on("ExitStoreButton", &ButtonAds::ExitStoreButton);
}

}  // namespace cf

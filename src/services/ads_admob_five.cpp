/*
 * Passes the scene's ad actions on to the world's ad client and turns the client's events into
 * calls on the wrapper. Awake claims the single instance and copies the ad units, Start hands them
 * to the client and creates a banner, and Update polls for events every frame. The banner
 * operations share the id in banner, so they need a banner to have been created first.
 */
#include "services/ads_admob_five.h"

#include "platform/random.h"
#include "platform/ui_controls.h"
#include "platform/world.h"
#include "services/ad_settings.h"

namespace cf {

namespace {

constexpr const char* kLog = "Ads";
// Where CreateBannerCustom puts its banner, in screen pixels.
constexpr int kCustomBannerX = 300;
constexpr int kCustomBannerY = 100;

// Kept in the world rather than in C++ statics, so each world has its own wrapper and client. The
// client stays when the wrapper is destroyed.
struct AdmobStatics {
    Ref<AdsAdmobFive> instance;
    std::unique_ptr<AdServiceClient> client;
};
AdmobStatics& Statics() {
    return World::Current().Get<AdmobStatics>();
}

}  // namespace

// Null before a wrapper's Awake and after its OnDestroy, so callers must check.
AdsAdmobFive* AdsAdmobFive::instance() {
    return Statics().instance.get();
}

// Frees the client set before, along with its banners. Ad units are passed on only in Init, so a
// client set after that has not received them.
void AdsAdmobFive::SetClient(std::unique_ptr<AdServiceClient> client) {
    Statics().client = std::move(client);
}

AdServiceClient& AdsAdmobFive::client() {
    auto& c = Statics().client;
    // Made on first use, so client() can return a reference without a null case.
    if (!c) c = std::make_unique<RecordingAdService>();
    return *c;
}

void AdsAdmobFive::Awake() {
    auto& st = Statics();
    if (st.instance && st.instance != this) {
        // The flag keeps Start and Update idle should they still run before the object is gone.
        duplicate_ = true;
        world().Destroy(&gameObject());
        return;
    }
    st.instance = this;
    // The units are copied once, so the settings must have been read before this point.
    const AdSettings& settings = AdSettings::Of(world());
    BannersId = settings.BannersId;
    InterstitialId = settings.InterstitialId;
    VideoAdId = settings.VideoAdId;
}

void AdsAdmobFive::Start() {
    if (duplicate_) return;
    // The client must have its ad units before CreateBanner asks it for a banner.
    Init();
    // Only a root is kept across scene loads.
    if (gameObject().parent()) gameObject().SetParent(nullptr);
    world().DontDestroyOnLoad(&gameObject());
    Statics().instance = this;
    CreateBanner();
}

void AdsAdmobFive::OnDestroy() {
    auto& st = Statics();
    // A duplicate being removed must not clear the registration of the wrapper that stays.
    if (st.instance == this) st.instance.reset();
}

void AdsAdmobFive::Update() {
    if (duplicate_) return;
    // TakeEvents returns the list by value, so events raised by a handler are dealt with on the
    // next frame.
    for (const AdEvent& e : client().TakeEvents()) {
        auto it = handlers_.find({e.format, e.kind});
        // Events without an entry, such as those of banners or any Failed, are dropped.
        if (it != handlers_.end()) (this->*(it->second))();
    }
}

void AdsAdmobFive::Init() {
    // Only logged: the client is still initialised, with the empty units as they are.
    if (BannersId.empty() || InterstitialId.empty() || VideoAdId.empty())
        world().log().Error(kLog, "an ad unit is not set (settings.json, \"ads\"): those ads fail");
    AdServiceClient& c = client();
    c.Initialize(BannersId);
    c.SetInterstitialUnit(InterstitialId);
    c.SetRewardedVideoUnit(VideoAdId);
    // Assigning the whole table means a repeated Init leaves no double entries.
    handlers_ = {
        {{AdFormat::Interstitial, AdEventKind::Loaded}, &AdsAdmobFive::OnInterstisialsLoaded},
        {{AdFormat::Interstitial, AdEventKind::Opened}, &AdsAdmobFive::OnInterstisialsOpen},
        {{AdFormat::RewardedVideo, AdEventKind::Loaded},
         &AdsAdmobFive::HandleOnRewardedVideoLoaded},
        {{AdFormat::RewardedVideo, AdEventKind::Closed},
         &AdsAdmobFive::HandleOnRewardedVideoAdClosed},
    };
}

bool AdsAdmobFive::HaveBanner(const char* operation) {
    if (banner != 0) return true;
    world().log().Warning(kLog, std::string(operation) + ": there is no banner");
    return false;
}

void AdsAdmobFive::CreateBanner() {
    world().log().Info(kLog, "Create Banner !");
    banner = client().CreateBanner(anchor, size);
}

void AdsAdmobFive::CreateBannerCustom() {
    banner = client().CreateBannerAt(kCustomBannerX, kCustomBannerY, size);
}

void AdsAdmobFive::ShowBanner() {
    world().log().Info(kLog, "Show Banner !");
    if (HaveBanner("ShowBanner")) client().ShowBanner(banner);
}

void AdsAdmobFive::HideBaner() {
    world().log().Info(kLog, "Hide Banner !");
    if (HaveBanner("HideBaner")) client().HideBanner(banner);
}

void AdsAdmobFive::RefreshBanner() {
    world().log().Info(kLog, "Refresh Banner !");
    if (HaveBanner("RefreshBanner")) client().RefreshBanner(banner);
}

void AdsAdmobFive::DestroyBanner() {
    if (!HaveBanner("DestroyBanner")) return;
    client().DestroyBanner(banner);
    // Without this, later operations would pass a dead id to the client instead of stopping in
    // HaveBanner.
    banner = 0;
}

void AdsAdmobFive::ChnagePostToMiddle() {
    if (HaveBanner("ChnagePostToMiddle")) client().MoveBanner(banner, AdPosition::MiddleCenter);
}

void AdsAdmobFive::ChangePostRandom() {
    if (!HaveBanner("ChangePostRandom")) return;
    // Where a banner stands is a look: the game's own draws stay untouched.
    Random& random = world().fxRandom();
    const Screen& screen = world().screen();
    // A screen without a size gives 0 rather than a range from 0 to -1.
    const int x = screen.width > 0 ? random.Range(0, screen.width - 1) : 0;
    const int y = screen.height > 0 ? random.Range(0, screen.height - 1) : 0;
    client().MoveBannerTo(banner, x, y);
}

void AdsAdmobFive::StartInterstitialAd() {
    client().StartInterstitial();
}

void AdsAdmobFive::LoadInterstitialAd() {
    world().log().Info(kLog, "Load Inters !");
    client().LoadInterstitial();
}

void AdsAdmobFive::ShowInterstitialAd() {
    world().log().Info(kLog, "Show Inters !");
    client().ShowInterstitial();
    // The order matters to the desktop client: it ignores a load while an ad is waiting, and
    // showing the ad clears that. If none was ready, the show fails and this load prepares the
    // next one.
    LoadInterstitialAd();
}

void AdsAdmobFive::ShowAdsLose() {
    loseCurrent += 1;
    // With maxLose at 4, losses 1 to 3 return here and the 4th goes on. The count then restarts at
    // 0 even if no ad could be shown.
    if (loseCurrent < maxLose) return;
    ShowInterstitialAd();
    loseCurrent = 0;
    LoadInterstitialAd();
}

void AdsAdmobFive::LoadRewardedVideoAd() {
    world().log().Info(kLog, "Load Video Ads !");
    client().LoadRewardedVideo();
}

void AdsAdmobFive::ShowRewardedVideoAd() {
    world().log().Info(kLog, "Show Video Ads !");
    // Unlike ShowInterstitialAd, this requests no follow-up; another video needs its own
    // LoadRewardedVideoAd.
    client().ShowRewardedVideo();
}

void RegisterAdmobActions(World& world) {
    UIActions& actions = UIActions::Of(world);
    const std::pair<const char*, void (AdsAdmobFive::*)()> operations[] = {
        {"CreateBanner", &AdsAdmobFive::CreateBanner},
        {"CreateBannerCustom", &AdsAdmobFive::CreateBannerCustom},
        {"ShowBanner", &AdsAdmobFive::ShowBanner},
        {"HideBaner", &AdsAdmobFive::HideBaner},
        {"RefreshBanner", &AdsAdmobFive::RefreshBanner},
        {"DestroyBanner", &AdsAdmobFive::DestroyBanner},
        {"ChnagePostToMiddle", &AdsAdmobFive::ChnagePostToMiddle},
        {"ChangePostRandom", &AdsAdmobFive::ChangePostRandom},
        {"StartInterstitialAd", &AdsAdmobFive::StartInterstitialAd},
        {"LoadInterstitialAd", &AdsAdmobFive::LoadInterstitialAd},
        {"ShowInterstitialAd", &AdsAdmobFive::ShowInterstitialAd},
        {"ShowAdsLose", &AdsAdmobFive::ShowAdsLose},
        {"LoadRewardedVideoAd", &AdsAdmobFive::LoadRewardedVideoAd},
        {"ShowRewardedVideoAd", &AdsAdmobFive::ShowRewardedVideoAd},
    };
    // The wrapper is looked up when the action runs, not now, so actions can be registered before
    // it exists; without one they do nothing.
    for (const auto& [name, method] : operations)
        actions.Register(std::string("AdsAdmobFive.") + name,
                         [method](SceneObject&, const std::string&) {
                             if (AdsAdmobFive* ads = AdsAdmobFive::instance()) (ads->*method)();
                         });
}

}  // namespace cf

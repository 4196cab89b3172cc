#pragma once
// The direct path to the AdMob service, beside the channel SDK's: a banner, interstitials,
// rewarded videos, and an interstitial after every few lost levels (ShowAdsLose). Its operations
// are public actions for the scene ("AdsAdmobFive.<operation>" in ui.json); each talks to the
// world's ad service client (ad_service_client.h) and logs what it does.
//
// One wrapper lives from the first scene to the end of the run; a later one removes itself. Its
// first frame initialises the client with the ad units of settings.json and creates the banner.
// The loss count lives in memory only and starts at 0 with every run.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/component.h"
#include "services/ad_service_client.h"

namespace cf {

class AdsAdmobFive : public Component {
  public:
    static constexpr const char* kObjectName = "AdsAdmobFive";

    static AdsAdmobFive* instance();
    // The world's ad service client. Set it before the wrapper's first frame; without one a
    // RecordingAdService is made (headless runs: nothing shows).
    static void SetClient(std::unique_ptr<AdServiceClient> client);
    static AdServiceClient& client();

    std::string BannersId;  // from settings.json when the wrapper is made
    BannerSize size = BannerSize::SmartBanner;
    AdPosition anchor = AdPosition::BottomCenter;
    std::string InterstitialId;
    int maxLose = 4;      // losses per interstitial
    int loseCurrent = 0;  // losses since the last one
    std::string VideoAdId;
    AdServiceClient::BannerId banner = 0;  // 0: none
    bool IsInterstisialsAdReady = false;

    void Init();
    void CreateBanner();
    void CreateBannerCustom();
    void ShowBanner();
    void HideBaner();
    void RefreshBanner();
    void DestroyBanner();
    void ChnagePostToMiddle();
    void ChangePostRandom();
    void StartInterstitialAd();
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    // One more lost level: every maxLose-th shows an interstitial.
    void ShowAdsLose();
    void LoadRewardedVideoAd();
    void ShowRewardedVideoAd();

    void OnInterstisialsLoaded() { IsInterstisialsAdReady = true; }
    void OnInterstisialsOpen() { IsInterstisialsAdReady = false; }
    void HandleOnRewardedVideoLoaded() {}
    void HandleOnRewardedVideoAdClosed() {}

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // The banner operations need one; without it they log and do nothing.
    bool HaveBanner(const char* operation);

    using Handler = void (AdsAdmobFive::*)();
    // The client's events the wrapper listens to, set by Init.
    std::map<std::pair<AdFormat, AdEventKind>, Handler> handlers_;
    bool duplicate_ = false;
};

// The wrapper's operations as interface actions ("AdsAdmobFive.ShowAdsLose", ...).
void RegisterAdmobActions(World& world);

}  // namespace cf

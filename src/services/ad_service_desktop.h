#pragma once
// The desktop window's stand-in for the ad service: the same calls and events as on a phone,
// with the ads drawn by the game on the channel's screen (channel_screens.h). A banner is a strip
// at its anchor or position, shown and hidden on request; an interstitial or a rewarded video is
// a full-screen card with a countdown and a close button. Loading takes loadSeconds; every
// event (loaded, opened, closed, failed) is reported on the world's unscaled clock, so the ads
// go on while a page has stopped the game's time. Nothing is fetched: there is no network.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "services/ad_service_client.h"
#include "services/ad_settings.h"

namespace cf {

class World;
class SceneObject;

class DesktopAdService final : public AdServiceClient {
  public:
    DesktopAdService(World& world, const AdSettings& settings);
    ~DesktopAdService() override;

    void Initialize(const std::string& bannerUnitId) override;
    void SetInterstitialUnit(const std::string& unitId) override;
    void SetRewardedVideoUnit(const std::string& unitId) override;
    BannerId CreateBanner(AdPosition anchor, BannerSize size) override;
    BannerId CreateBannerAt(int x, int y, BannerSize size) override;
    void ShowBanner(BannerId id) override;
    void HideBanner(BannerId id) override;
    void RefreshBanner(BannerId id) override;
    void DestroyBanner(BannerId id) override;
    void MoveBanner(BannerId id, AdPosition anchor) override;
    void MoveBannerTo(BannerId id, int x, int y) override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void StartInterstitial() override;
    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override;
    std::vector<AdEvent> TakeEvents() override;

  private:
    struct Banner {
        BannerSize size = BannerSize::SmartBanner;
        bool atAnchor = true;
        AdPosition anchor = AdPosition::BottomCenter;
        int x = 0, y = 0;  // screen pixels from the top left, when not at an anchor
        Ref<SceneObject> shown;
    };
    // What the client's timers and cards share with it; they may outlive it by a frame.
    struct State {
        std::vector<AdEvent> events;
        bool loading[2] = {false, false};  // interstitial, rewarded video
        bool loaded[2] = {false, false};
        bool showWhenLoaded = false;
        Ref<SceneObject> card;
    };

    BannerId NewBanner(Banner banner);
    Banner* Find(BannerId id, const char* operation);
    void Draw(Banner& banner);
    void Load(AdFormat format);
    void Show(AdFormat format);

    World& world_;
    AdSettings settings_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::map<BannerId, Banner> banners_;
    BannerId lastBanner_ = 0;
};

}  // namespace cf

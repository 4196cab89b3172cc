#pragma once
// The ad service (banners, interstitials, rewarded videos with their ad units) as the game sees
// it. On Android a platform-services plugin stands behind this; the desktop has none, so it has
// two of its own: DesktopAdService draws the ads in the window (ad_service_desktop.h) and
// RecordingAdService only records what it was asked, for the headless runs and the tests.
//
// Calls return at once; what becomes of them comes back as events, which the wrapper takes on
// the frame thread (TakeEvents), as messages from the Java layer come.

#include <string>
#include <vector>

namespace cf {

enum class AdFormat { Banner, Interstitial, RewardedVideo };
enum class AdEventKind { Loaded, Opened, Closed, Failed };

struct AdEvent {
    AdFormat format;
    AdEventKind kind;
    bool operator==(const AdEvent&) const = default;
};

// Banner sizes; code 2 is the smart banner, as wide as the screen.
enum class BannerSize { Banner = 0, LargeBanner = 1, SmartBanner = 2, MediumRectangle = 3 };
// Where on the screen a banner stands.
enum class AdPosition {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

class AdServiceClient {
  public:
    using BannerId = int;  // 0: no banner
    virtual ~AdServiceClient() = default;

    // The client with its banner unit, then the units of the other two formats.
    virtual void Initialize(const std::string& bannerUnitId) = 0;
    virtual void SetInterstitialUnit(const std::string& unitId) = 0;
    virtual void SetRewardedVideoUnit(const std::string& unitId) = 0;

    // A banner at an anchor, or at a screen position in pixels (from the top left), loaded and
    // kept hidden until shown.
    virtual BannerId CreateBanner(AdPosition anchor, BannerSize size) = 0;
    virtual BannerId CreateBannerAt(int x, int y, BannerSize size) = 0;
    virtual void ShowBanner(BannerId id) = 0;
    virtual void HideBanner(BannerId id) = 0;
    virtual void RefreshBanner(BannerId id) = 0;
    virtual void DestroyBanner(BannerId id) = 0;
    virtual void MoveBanner(BannerId id, AdPosition anchor) = 0;
    virtual void MoveBannerTo(BannerId id, int x, int y) = 0;

    virtual void LoadInterstitial() = 0;
    // Shows the loaded interstitial; without one, nothing shows.
    virtual void ShowInterstitial() = 0;
    // Loads an interstitial and shows it once it has loaded.
    virtual void StartInterstitial() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void ShowRewardedVideo() = 0;

    // Events since the last call, oldest first.
    virtual std::vector<AdEvent> TakeEvents() = 0;
};

// Records every call by name ("CreateBanner BottomCenter SmartBanner", "ShowInterstitial",
// ...) and answers nothing: the headless runs' client, and the tests', which post the events.
class RecordingAdService : public AdServiceClient {
  public:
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

    // An event for the wrapper's next frame.
    void Post(AdEvent event) { events_.push_back(event); }
    const std::vector<std::string>& calls() const { return calls_; }
    int CountCalls(const std::string& call) const;

  private:
    void Record(std::string call) { calls_.push_back(std::move(call)); }
    std::vector<std::string> calls_;
    std::vector<AdEvent> events_;
    BannerId lastBanner_ = 0;
};

const char* ToString(AdPosition anchor);
const char* ToString(BannerSize size);

}  // namespace cf

// The desktop's stand-in for the ad service: ads drawn on the channel's screen, events on the
// world's clock.

#include "services/ad_service_desktop.h"

#include <gtest/gtest.h>

#include "platform/world.h"
#include "services/channel_screens.h"
#include "support/test_world.h"

namespace cf {
namespace {

// A load takes 1 s and an interstitial 2 s here, and the waits in the tests are picked around
// these numbers. The service is a member of the derived fixture, so it is built after the base
// whose world it uses and destroyed before it.
class DesktopAdsTest : public test::WorldTest {
  protected:
    DesktopAdsTest() : ads(world(), Settings()) {}
    static AdSettings Settings() {
        AdSettings s;
        s.loadSeconds = 1;
        s.interstitialSeconds = 2;
        return s;
    }
    SceneObject* Shown(const char* name) { return world().Find(name); }
    // Taking removes the events, so each comparison covers just those since the previous call.
    std::vector<AdEvent> Events() { return ads.TakeEvents(); }
    DesktopAdService ads;
};

using K = AdEventKind;
using F = AdFormat;

TEST_F(DesktopAdsTest, AStartedInterstitialLoadsOnTheClockShowsAndClosesOnItsButton) {
    ads.StartInterstitial();
    Seconds(0.5f);
    EXPECT_TRUE(Events().empty()) << "loading takes a second";
    EXPECT_FALSE(Shown("AdmobInterstitial"));
    // 0.5 + 0.6 = 1.1 s passes the 1 s load. A started interstitial opens by itself once loaded,
    // so Loaded and Opened are both there without a Show call.
    Seconds(0.6f);
    EXPECT_EQ(Events(),
              (std::vector<AdEvent>{{F::Interstitial, K::Loaded}, {F::Interstitial, K::Opened}}));
    SceneObject* card = Shown("AdmobInterstitial");
    ASSERT_TRUE(card);
    // A pause of the game's time does not hold the card.
    world().clock().timeScale = 0;
    Seconds(2.5f);
    EXPECT_NE(card->Find("Countdown")->GetComponent<TextRenderer>()->text().find("结束"),
              std::string::npos);
    card->Find("Close")->GetComponent<ChannelButton>()->Click();
    Frames(1);
    EXPECT_EQ(Events(), (std::vector<AdEvent>{{F::Interstitial, K::Closed}}));
    EXPECT_FALSE(Shown("AdmobInterstitial"));
}

TEST_F(DesktopAdsTest, ShowingWithoutALoadedAdOrOverAnotherFails) {
    ads.ShowRewardedVideo();
    EXPECT_EQ(Events(), (std::vector<AdEvent>{{F::RewardedVideo, K::Failed}}));
    ads.LoadRewardedVideo();
    ads.LoadInterstitial();
    Seconds(1.1f);
    // Drops the two Loaded events, so that the next list holds only the answers to the Show calls.
    Events();
    ads.ShowRewardedVideo();
    // This ad is loaded too; it fails because the video already holds the screen.
    ads.ShowInterstitial();
    EXPECT_EQ(Events(),
              (std::vector<AdEvent>{{F::RewardedVideo, K::Opened}, {F::Interstitial, K::Failed}}));
    EXPECT_TRUE(Shown("AdmobRewardedVideo"));
}

TEST_F(DesktopAdsTest, ABannerIsLoadedHiddenAndShowsAndHidesOnRequest) {
    const auto id = ads.CreateBanner(AdPosition::BottomCenter, BannerSize::SmartBanner);
    EXPECT_EQ(Events(), (std::vector<AdEvent>{{F::Banner, K::Loaded}}));
    Frames(1);
    EXPECT_FALSE(Shown("AdmobBanner"));
    ads.ShowBanner(id);
    // The repeated show adds no second Opened to the list checked at the end.
    ads.ShowBanner(id);
    Frames(1);
    SceneObject* banner = Shown("AdmobBanner");
    ASSERT_TRUE(banner);
    EXPECT_LT(banner->localPosition().y, ChannelUi::kReferenceHeight / 2) << "at the bottom";
    ads.MoveBanner(id, AdPosition::TopCenter);
    Frames(1);
    banner = Shown("AdmobBanner");
    ASSERT_TRUE(banner);
    EXPECT_GT(banner->localPosition().y, ChannelUi::kReferenceHeight / 2) << "moved to the top";
    ads.HideBanner(id);
    Frames(1);
    EXPECT_FALSE(Shown("AdmobBanner"));
    EXPECT_EQ(Events(), (std::vector<AdEvent>{{F::Banner, K::Opened}, {F::Banner, K::Closed}}));
    ads.DestroyBanner(id);
    // The id is dead after the destroy: showing it logs a warning.
    ads.ShowBanner(id);
    EXPECT_TRUE(world().log().Contains("no banner", LogLevel::Warning));
}

}  // namespace
}  // namespace cf

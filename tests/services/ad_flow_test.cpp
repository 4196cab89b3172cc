// Ads in the game scene: a level played to a loss through the real pages asks the channel SDK
// for the popups' ads and counts towards the AdMob interstitial; the bound buttons keep the
// banner off the board.

#include <gtest/gtest.h>

#include <algorithm>

#include "board/level_profile.h"
#include "game/game_setup.h"
#include "platform/ui_controls.h"
#include "platform/world.h"
#include "services/ads_admob_five.h"
#include "services/java_bridge.h"
#include "services/nsdk_manager.h"
#include "services/services_setup.h"
#include "services/show_ads.h"
#include "session/headless_play.h"
#include "support/level_play.h"

namespace cf {
namespace {

// A game scene whose channel SDK and ad service record what they are asked, installed before
// its first frame.
struct AdWorld {
    std::unique_ptr<World> world = test::GameWorld(1);
    DesktopJavaBridge* java = nullptr;
    RecordingAdService* ads = nullptr;

    AdWorld() {
        WorldScope scope(*world);
        auto bridge = std::make_unique<DesktopJavaBridge>(ChannelSettings::Of(*world));
        java = bridge.get();
        NSdkManager::SetJavaBridge(std::move(bridge));
        auto client = std::make_unique<RecordingAdService>();
        ads = client.get();
        AdsAdmobFive::SetClient(std::move(client));
    }
};

// A level of few moves that the random bot loses.
PlayOptions RandomToTheEnd() {
    PlayOptions o;
    o.bot = PlayOptions::Bot::Random;
    o.untilEnd = true;
    return o;
}

TEST(AdFlow, ALostLevelAsksForThePopupsAdsAndCountsTowardsTheInterstitial) {
    AdWorld w;
    WorldScope scope(*w.world);
    w.world->RunFrames(1);
    AdsAdmobFive* wrapper = AdsAdmobFive::instance();
    ASSERT_TRUE(wrapper);
    wrapper->loseCurrent = 3;  // three levels lost before this one
    const size_t adsBefore = w.ads->calls().size();

    PlayOutcome played = PlayHeadless(*w.world, Level::Get(60), RandomToTheEnd());
    ASSERT_EQ(played.result, PlayEnd::Lost);
    w.world->RunFrames(1);  // the lose popup's first frame

    EXPECT_EQ(BridgeCallNames(*w.world),
              (std::vector<std::string>{"showPrivacyPolicy", "showBannerAd",  // out of moves
                                        "showBannerAd", "showInsertAd"}));    // lost
    for (const auto& call : w.java->calls())
        EXPECT_TRUE(call.args.empty()) << call.method;
    EXPECT_EQ(
        std::vector<std::string>(w.ads->calls().begin() + static_cast<std::ptrdiff_t>(adsBefore),
                                 w.ads->calls().end()),
        (std::vector<std::string>{"ShowInterstitial", "LoadInterstitial", "LoadInterstitial"}));
    EXPECT_EQ(wrapper->loseCurrent, 0);
}

TEST(AdFlow, TheButtonsThatStartPlayReturnToTheMapOrLeaveTheStoreAreBound) {
    AdWorld w;
    WorldScope scope(*w.world);
    w.world->RunFrames(2);
    ButtonAds* buttons = ButtonAds::instance();
    ASSERT_TRUE(buttons);
    // The commands of a button of a panel, as a click runs them.
    auto commands = [&](const std::string& path) {
        for (Button* b : w.world->FindAll<Button>(true))
            if (b->gameObject().parent() &&
                b->gameObject().parent()->name() + "/" + b->gameObject().name() == path)
                return b->onClick;
        ADD_FAILURE() << "no button " << path;
        return std::vector<std::string>{};
    };
    auto has = [](const std::vector<std::string>& list, const std::string& command) {
        return std::find(list.begin(), list.end(), command) != list.end();
    };
    for (const char* play : {"LevelSelectedPopup/Play", "WinPopup/Next", "LosePopup/Retry",
                             "Pause/Restart", "Owned/Use"})
        EXPECT_TRUE(has(commands(play), "ButtonAds.PlayHideBaner")) << play;
    for (const char* map : {"WinPopup/Map", "LosePopup/Map", "Pause/Quit"})
        EXPECT_TRUE(has(commands(map), "ButtonAds.MapButtonPause")) << map;
    EXPECT_TRUE(has(commands("Store/Close"), "ButtonAds.ExitStoreButton"));

    // Which popups carry the channel's ads.
    for (ShowAds* popup : w.world->FindAll<ShowAds>(true))
        EXPECT_FALSE(ShowAds::RequestsFor(popup->gameObject().name()).empty())
            << popup->gameObject().name();
    EXPECT_EQ(w.world->FindAll<ShowAds>(true).size(), 4u);
}

}  // namespace
}  // namespace cf

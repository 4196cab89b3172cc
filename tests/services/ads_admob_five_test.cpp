// The AdMob wrapper: its operations, their log lines and client calls, the loss rule, the
// client's events, one wrapper per run; and the ad units of settings.json.

#include "services/ads_admob_five.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/game_setup.h"
#include "platform/errors.h"
#include "platform/ui_controls.h"
#include "services/ad_settings.h"
#include "services/services_setup.h"
#include "support/test_world.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// Puts one wrapper over a recording client and runs its first frame. The client and the three ad
// units have to be in place before that frame, because it passes the units on and creates the
// first banner. A test therefore starts with four calls already recorded and one banner in place;
// those that compare later calls note the count first.
class AdmobTest : public test::WorldTest {
  protected:
    AdmobTest() {
        auto client = std::make_unique<RecordingAdService>();
        // Taken before the move, which leaves the unique_ptr empty; the pointer does not own the
        // client.
        ads = client.get();
        AdsAdmobFive::SetClient(std::move(client));
        AdSettings& units = AdSettings::Of(world());
        units.BannersId = "ca-app-pub-1/1";
        units.InterstitialId = "ca-app-pub-1/2";
        units.VideoAdId = "ca-app-pub-1/3";
        wrapper = &world().CreateObject(AdsAdmobFive::kObjectName).AddComponent<AdsAdmobFive>();
        Frames(1);
    }
    // The client calls from the `from`th on.
    std::vector<std::string> Calls(size_t from) const {
        // Copies the tail, so later calls do not change a list already taken. The index must not
        // exceed the number of calls recorded; equal to it gives an empty list.
        return {ads->calls().begin() + static_cast<std::ptrdiff_t>(from), ads->calls().end()};
    }
    RecordingAdService* ads = nullptr;
    AdsAdmobFive* wrapper = nullptr;
};

TEST_F(AdmobTest, TheFirstFrameInitialisesTheClientWithTheUnitsAndCreatesTheBanner) {
    EXPECT_EQ(Calls(0),
              (std::vector<std::string>{
                  "Initialize ca-app-pub-1/1", "SetInterstitialUnit ca-app-pub-1/2",
                  "SetRewardedVideoUnit ca-app-pub-1/3", "CreateBanner BottomCenter SmartBanner"}));
    EXPECT_EQ(AdsAdmobFive::instance(), wrapper);
    EXPECT_NE(wrapper->banner, 0);
    EXPECT_TRUE(world().log().Contains("Create Banner !"));
}

TEST_F(AdmobTest, EveryFourthLossShowsAnInterstitialAndLoadsTheNext) {
    for (int loss = 1; loss <= 8; ++loss) {
        SCOPED_TRACE(loss);
        const size_t from = ads->calls().size();
        wrapper->ShowAdsLose();
        // Losses 1 to 3 only raise the counter; the 4th shows the ad and sets it back to 0, so
        // loss 5 leaves 1 and loss 8 shows again.
        if (loss % 4 != 0) {
            EXPECT_TRUE(Calls(from).empty());
            EXPECT_EQ(wrapper->loseCurrent, loss % 4);
        } else {
            EXPECT_EQ(Calls(from), (std::vector<std::string>{"ShowInterstitial", "LoadInterstitial",
                                                             "LoadInterstitial"}));
            EXPECT_EQ(wrapper->loseCurrent, 0);
        }
    }
}

TEST_F(AdmobTest, EachOperationLogsItsLineAndAsksTheClient) {
    struct Case {
        const char* action;
        const char* log;   // nullptr: the operation logs nothing of its own
        const char* call;  // the client call it makes first
    };
    // The rows depend on their order: the fixture's banner is number 1, the two creating rows make
    // 2 and 3, and so the rows after them name banner 3. DestroyBanner has to stay last, as rows
    // such as ShowBanner need a banner.
    const Case cases[] = {
        {"CreateBanner", "Create Banner !", "CreateBanner BottomCenter SmartBanner"},
        {"CreateBannerCustom", nullptr, "CreateBannerAt 300,100 SmartBanner"},
        {"ShowBanner", "Show Banner !", "ShowBanner 3"},
        {"HideBaner", "Hide Banner !", "HideBanner 3"},
        {"RefreshBanner", "Refresh Banner !", "RefreshBanner 3"},
        {"ChnagePostToMiddle", nullptr, "MoveBanner 3 MiddleCenter"},
        {"StartInterstitialAd", nullptr, "StartInterstitial"},
        {"LoadInterstitialAd", "Load Inters !", "LoadInterstitial"},
        {"ShowInterstitialAd", "Show Inters !", "ShowInterstitial"},
        {"LoadRewardedVideoAd", "Load Video Ads !", "LoadRewardedVideo"},
        {"ShowRewardedVideoAd", "Show Video Ads !", "ShowRewardedVideo"},
        {"DestroyBanner", nullptr, "DestroyBanner 3"},
    };
    SceneObject& button = world().CreateObject("Button");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Without this a line logged by an earlier row could satisfy the check of a later one.
        world().log().Clear();
        const size_t from = ads->calls().size();
        // Runs the operation by its command name, as a button does, so the registered names are
        // tested along with the methods.
        ASSERT_TRUE(UIActions::Of(world()).Run(std::string("AdsAdmobFive.") + c.action, button));
        ASSERT_FALSE(Calls(from).empty());
        EXPECT_EQ(Calls(from).front(), c.call);
        if (c.log) {
            EXPECT_TRUE(world().log().Contains(c.log));
        }
    }
    EXPECT_EQ(wrapper->banner, 0);
}

TEST_F(AdmobTest, BannerOperationsWithoutABannerWarnAndAskNothing) {
    wrapper->DestroyBanner();
    // Counted after the destroy above, whose own client call must not be taken for one of the
    // loop's.
    const size_t from = ads->calls().size();
    using Operation = void (AdsAdmobFive::*)();
    const Operation operations[] = {
        &AdsAdmobFive::ShowBanner,         &AdsAdmobFive::HideBaner,
        &AdsAdmobFive::RefreshBanner,      &AdsAdmobFive::DestroyBanner,
        &AdsAdmobFive::ChnagePostToMiddle, &AdsAdmobFive::ChangePostRandom};
    AdsAdmobFive& w = *wrapper;
    // The parentheses around w.*op are needed, since a call binds tighter than the member access.
    // DestroyBanner is in the list as well, so a second destroy is covered.
    for (Operation op : operations)
        (w.*op)();
    EXPECT_TRUE(Calls(from).empty());
    EXPECT_TRUE(world().log().Contains("there is no banner", LogLevel::Warning));
}

// On a 7 by 5 screen the allowed values are 0 to 6 and 0 to 4, so few that 50 draws would very
// likely reveal a bound that is one too high.
TEST_F(AdmobTest, ARandomPositionLiesOnTheScreen) {
    world().screen().width = 7;
    world().screen().height = 5;
    for (int i = 0; i < 50; ++i) {
        const size_t from = ads->calls().size();
        wrapper->ChangePostRandom();
        int x = -1, y = -1;
        // sscanf returns 2 only if the text before the numbers matched as well, so this also
        // checks the call's name and banner 1.
        ASSERT_EQ(std::sscanf(Calls(from).front().c_str(), "MoveBannerTo 1 %d,%d", &x, &y), 2);
        EXPECT_TRUE(x >= 0 && x < 7 && y >= 0 && y < 5) << x << "," << y;
    }
}

TEST_F(AdmobTest, TheInterstitialIsReadyFromItsLoadedEventToItsOpenedOne) {
    EXPECT_FALSE(wrapper->IsInterstisialsAdReady);
    ads->Post({AdFormat::Interstitial, AdEventKind::Loaded});
    EXPECT_FALSE(wrapper->IsInterstisialsAdReady) << "events arrive at the wrapper's frame";
    Frames(1);
    EXPECT_TRUE(wrapper->IsInterstisialsAdReady);
    ads->Post({AdFormat::Banner, AdEventKind::Opened});
    ads->Post({AdFormat::RewardedVideo, AdEventKind::Loaded});
    Frames(1);
    EXPECT_TRUE(wrapper->IsInterstisialsAdReady) << "other formats' events leave it";
    ads->Post({AdFormat::Interstitial, AdEventKind::Opened});
    Frames(1);
    EXPECT_FALSE(wrapper->IsInterstisialsAdReady);
}

TEST_F(AdmobTest, OneWrapperLivesAcrossSceneLoadsAndALaterOneRemovesItself) {
    AdsAdmobFive& second =
        world().CreateObject(AdsAdmobFive::kObjectName).AddComponent<AdsAdmobFive>();
    // A Ref becomes false when its object is destroyed, which a plain pointer could not tell.
    Ref<SceneObject> secondObject(&second.gameObject());
    world().RegisterScene(5, [](World& w) { w.CreateObject("Empty"); });
    world().LoadScene(5);
    Frames(2);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(AdsAdmobFive::instance(), wrapper);
    EXPECT_EQ(ads->CountCalls("CreateBanner BottomCenter SmartBanner"), 1);
}

// --- settings.json ------------------------------------------------------------------------

std::string DataWith(const std::string& name, const std::string& text) {
    const fs::path dir = fs::path(testing::TempDir()) / ("ads_" + name);
    fs::create_directories(dir);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the path is returned.
    std::ofstream(dir / "settings.json") << text;
    return dir.string();
}

TEST(AdSettings, TheGameDataHoldsThreeAdUnitsOfTheRightForm) {
    std::vector<std::string> errors, warnings;
    const AdSettings s = ReadAdSettings(CHIPFALL_SOURCE_DATA_DIR, errors, &warnings);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    for (const std::string& id : {s.BannersId, s.InterstitialId, s.VideoAdId})
        EXPECT_TRUE(IsAdUnitId(id)) << id;
}

TEST(AdSettings, TheCheckReportsAnEmptyMissingOrMalformedAdUnit) {
    struct Case {
        const char* name;
        const char* ads;
        const char* reported;
    };
    // Each row has a single fault, so exactly one error is expected: an empty unit, one left out,
    // one with characters after the number, and a field beyond the three good units.
    const Case cases[] = {
        {"empty",
         R"({"BannersId": "", "InterstitialId": "ca-app-pub-1/2", "VideoAdId": "ca-app-pub-1/3"})",
         "BannersId"},
        {"missing", R"({"BannersId": "ca-app-pub-1/1", "VideoAdId": "ca-app-pub-1/3"})",
         "InterstitialId"},
        {"malformed",
         R"({"BannersId": "ca-app-pub-1/1", "InterstitialId": "ca-app-pub-1/2", "VideoAdId": "ca-app-pub-1/3?x=1"})",
         "VideoAdId"},
        {"unknown",
         R"({"BannersId": "ca-app-pub-1/1", "InterstitialId": "ca-app-pub-1/2", "VideoAdId": "ca-app-pub-1/3", "Banner": ""})",
         "unknown field 'Banner'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole file is one line, hence the 1 in the position looked for below.
        const std::string dir = DataWith(c.name, std::string(R"({"ads": )") + c.ads + "}");
        World world(1);
        DataReport report;
        // The same folder goes through both paths: the check collects the problem in the report,
        // the load throws.
        CheckServicesData(world, dir, report);
        ASSERT_EQ(report.errors.size(), 1u);
        EXPECT_NE(report.errors[0].find(c.reported), std::string::npos) << report.errors[0];
        EXPECT_NE(report.errors[0].find("settings.json:1:"), std::string::npos);
        EXPECT_NE(report.errors[0].find(": ads"), std::string::npos);
        EXPECT_THROW(LoadServicesData(world, dir), DataError);
    }
}

// A missing section is milder than a bad unit: it gives empty ids and a warning, with no error.
TEST(AdSettings, AFolderWithoutTheSectionHasNoAdUnitsAndAWarning) {
    std::vector<std::string> errors, warnings;
    const AdSettings s = ReadAdSettings(DataWith("none", R"({"channel": {}})"), errors, &warnings);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(s.BannersId.empty());
}

}  // namespace
}  // namespace cf

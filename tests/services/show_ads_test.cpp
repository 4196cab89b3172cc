// Popups and buttons that ask the channel SDK for banners and interstitials.

#include "services/show_ads.h"

#include <gtest/gtest.h>

#include "services/java_bridge.h"
#include "services/nsdk_manager.h"
#include "support/test_world.h"

namespace cf {
namespace {

class AdRequestsTest : public test::WorldTest {
  protected:
    AdRequestsTest() {
        // The bridge only records here, so the calls seen are exactly the ones the popups and
        // buttons made.
        auto bridge = std::make_unique<DesktopJavaBridge>("desktop", false);
        java = bridge.get();
        NSdkManager::SetJavaBridge(std::move(bridge));
        world().CreateObject(NSdkManager::kObjectName).AddComponent<NSdkManager>();
    }
    // The methods called, from the `from`th call on.
    std::vector<std::string> Calls(size_t from = 0) const {
        std::vector<std::string> out;
        for (size_t i = from; i < java->calls().size(); ++i)
            out.push_back(java->calls()[i].method);
        return out;
    }
    // A popup as the pages build one: made hidden, opened later.
    SceneObject& Popup(const std::string& name) {
        SceneObject& o = world().CreateObject(name);
        // Hidden before the component is added, so that building the popup does not count as
        // opening it.
        o.SetActive(false);
        o.AddComponent<ShowAds>();
        return o;
    }
    DesktopJavaBridge* java = nullptr;
};

TEST_F(AdRequestsTest, APopupAsksForTheAdsItsNameCallsFor) {
    using V = std::vector<std::string>;
    // Names are compared exactly, case included, so "winpopup" gets nothing. Where both ads are
    // wanted the banner is asked for first.
    const std::pair<const char*, V> cases[] = {
        {"WinPopup", {"showBannerAd", "showInsertAd"}},
        {"LosePopup", {"showBannerAd", "showInsertAd"}},
        {"Store", {"showBannerAd", "showInsertAd"}},
        {"NoMoreMovesPopup", {"showBannerAd"}},
        {"Pause", {}},
        {"winpopup", {}},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        // The bridge keeps the calls of earlier popups, so each case reads only from this point
        // on.
        const size_t from = java->calls().size();
        SceneObject& popup = Popup(name);
        Frames(1);
        EXPECT_TRUE(Calls(from).empty()) << "a hidden popup asks for nothing";
        popup.SetActive(true);
        Frames(2);
        EXPECT_EQ(Calls(from), expected);
        popup.SetActive(false);
        // Hidden and shown again without a frame between, the popup still counts as opened anew: a
        // WinPopup has then made 2 times 2 calls.
        popup.SetActive(true);
        Frames(1);
        EXPECT_EQ(Calls(from).size(), 2 * expected.size()) << "every opening asks again";
        world().DestroyImmediate(&popup);
    }
}

TEST_F(AdRequestsTest, APopupShownAndHiddenWithinAFrameAsksForNothing) {
    // As every panel is while the pages are built: made active, hidden at once.
    SceneObject& popup = world().CreateObject("LosePopup");
    // Here the component is added while the popup is active. The request waits for a later frame,
    // and by then the popup is hidden.
    popup.AddComponent<ShowAds>();
    popup.SetActive(false);
    Frames(3);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(AdRequestsTest, LeavingTheStoreHidesTheBannerInPlayAndShowsItOnTheMap) {
    ButtonAds& ads = world().CreateObject("ButtonAds").AddComponent<ButtonAds>();
    Frames(1);
    EXPECT_EQ(ButtonAds::instance(), &ads);
    // Hides the banner at once and sets isPlayGame, which ExitStoreButton reads: while it is true,
    // leaving the store hides the banner again, hence two hides.
    ads.PlayHideBaner();
    EXPECT_TRUE(ads.isPlayGame);
    ads.ExitStoreButton();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"hideBannerAd", "hideBannerAd"}));
    // Only clears the flag, so the next exit from the store shows the banner.
    ads.MapButtonPause();
    EXPECT_FALSE(ads.isPlayGame);
    ads.ExitStoreButton();
    EXPECT_EQ(Calls().back(), "showBannerAd");
    EXPECT_EQ(Calls().size(), 3u) << "returning to the map itself asks for nothing";
    for (const auto& call : java->calls())
        EXPECT_TRUE(call.args.empty()) << call.method << " names no ad";
}

}  // namespace
}  // namespace cf

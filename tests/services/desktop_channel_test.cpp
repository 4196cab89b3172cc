// The desktop window's channel: its dialogs and simulated ads, clicked as a player would.

#include "services/desktop_channel.h"

#include <gtest/gtest.h>

#include "platform/application_events.h"
#include "platform/ui_controls.h"
#include "progress/kelo_store_purchaser.h"
#include "progress/progress_fixture.h"
#include "services/channel_screens.h"

namespace cf {
namespace {

// Installs the desktop channel as the bridge before Start builds the game. The rewarded video
// lasts 1 s, the insert ad and the splash 0.5 s, and the waits in the tests are set around these.
// The java pointer only refers to the channel, whose ownership is handed over by the move.
class DesktopChannelTest : public test::ProgressTest {
  protected:
    DesktopChannelTest() {
        ChannelSettings settings;
        settings.privacyPolicyUrl = "https://www.example.com/privacy";
        settings.rewardAdSeconds = 1;
        settings.insertAdSeconds = 0.5f;
        settings.splashAdSeconds = 0.5f;
        auto channel = std::make_unique<DesktopChannel>(world(), settings);
        java = channel.get();
        NSdkManager::SetJavaBridge(std::move(channel));
    }
    void Start(int seeds = 0) {
        UserProfile p;
        p["seed"] = seeds;
        SeedProfile(p);
        Build(false);
        Frames(1);
    }
    NSdkManager& sdk() { return *NSdkManager::instance(); }
    // Looks only below the ChannelScreen canvas, so an object of the game with the same name is
    // not found. Null means either that the canvas does not exist or that the path is not on it.
    SceneObject* Shown(const std::string& path) {
        SceneObject* canvas = world().Find("ChannelScreen");
        return canvas ? canvas->Find(path) : nullptr;
    }
    // A press and a release on the middle of the object, as the mouse gives them.
    void Click(const std::string& path) {
        SceneObject* o = Shown(path);
        ASSERT_NE(o, nullptr) << path << " is not on screen";
        const Vec3 at = o->position();
        world().input().SetMousePosition({at.x, at.y});
        world().input().PressMouse(0);
        // Press and release each get a frame of their own. The channel's answer to the click comes
        // at the bridge's next frame, so tests that check it run one more.
        Frames(1);
        world().input().ReleaseMouse(0);
        Frames(1);
    }
    std::string Text(const std::string& path) {
        SceneObject* o = Shown(path);
        TextRenderer* t = o ? o->GetComponent<TextRenderer>() : nullptr;
        // "(none)" tells a missing text from an empty one.
        return t ? t->text() : "(none)";
    }
    NSdkManager::AdCallback Recorder() {
        // Holds a pointer to the fixture, so the callback must not be called after the test ends.
        // The states are kept as ints to compare with plain lists.
        return [this](adFinishState s) { heard.push_back(static_cast<int>(s)); };
    }
    std::vector<int> heard;
};

TEST_F(DesktopChannelTest, TheConsentDialogAnswersThroughSetPrivacyPolicy) {
    Start();
    Frames(1);  // the SDK's initCallBack arrives
    ASSERT_NE(Shown("PrivacyPolicy/Agree"), nullptr);
    EXPECT_EQ(Text("PrivacyPolicy/Address"), "https://www.example.com/privacy");

    Click("PrivacyPolicy/Disagree");
    Frames(1);
    EXPECT_EQ(Shown("PrivacyPolicy"), nullptr);
    // Refusing leaves no key at all, not even a 0.
    EXPECT_FALSE(prefs().HasKey(ProfileKeys::kAgreePrivacyPolicy));
    // Without consent the next start asks again.
    java->Post("initCallBack", "next start");
    Frames(1);
    ASSERT_NE(Shown("PrivacyPolicy/Agree"), nullptr);

    // A press that starts beside a button and ends on it clicks nothing.
    world().input().SetMousePosition({5, 5});
    world().input().PressMouse(0);
    Frames(1);
    const Vec3 agree = Shown("PrivacyPolicy/Agree")->position();
    world().input().SetMousePosition({agree.x, agree.y});
    world().input().ReleaseMouse(0);
    Frames(2);
    EXPECT_FALSE(prefs().HasKey(ProfileKeys::kAgreePrivacyPolicy));

    Click("PrivacyPolicy/Agree");
    Frames(1);
    EXPECT_EQ(prefs().GetInt(ProfileKeys::kAgreePrivacyPolicy), 1);
    EXPECT_EQ(Shown("PrivacyPolicy"), nullptr);
    // With consent, a start shows the splash card, which goes by itself.
    java->Post("initCallBack", "third start");
    Frames(1);
    EXPECT_NE(Shown("Splash"), nullptr);
    EXPECT_EQ(Shown("PrivacyPolicy"), nullptr);
    Seconds(0.6f);
    EXPECT_EQ(Shown("Splash"), nullptr);
}

TEST_F(DesktopChannelTest, ARewardedVideoPaysThroughTheStoreOnlyOnceTheRewardIsVerified) {
    Start(10);
    SceneObject& o = world().CreateObject("VideoOffer");
    auto& offer = o.AddComponent<KeloStorePurchaser>();
    offer.seedsCount = 50;
    offer.goodId = "seed";
    offer.rewardedVideo = true;
    Frames(1);

    // Closed early: nothing.
    offer.Press();
    Frames(1);
    ASSERT_NE(Shown("RewardAd/Close"), nullptr);
    EXPECT_EQ(Text("RewardAd/Close/Label"), "跳过");
    Click("RewardAd/Close");
    Frames(1);
    EXPECT_EQ(Shown("RewardAd"), nullptr);
    // Still the 10 seeds of the start: a skipped video gives none of the 50.
    EXPECT_EQ(profile()["seed"], 10);

    // Watched: paid once the countdown ends, on real time even with the game frozen.
    Time::SetTimeScale(0);
    offer.Press();
    // These 30 frames end before the 1 s ad does and the 35 after them pass its end, so the
    // payment falls in the second stretch: 10 + 50 = 60.
    Frames(30);
    EXPECT_EQ(Text("RewardAd/Countdown"), "1 秒后获得奖励");
    EXPECT_EQ(profile()["seed"], 10);
    Frames(35);
    EXPECT_EQ(profile()["seed"], 60);
    // The button's label changes from skip to close once the reward is earned.
    EXPECT_EQ(Text("RewardAd/Close/Label"), "关闭");
    Click("RewardAd/Close");
    Frames(1);
    EXPECT_EQ(Shown("RewardAd"), nullptr);
    // Closing after the payment neither pays again nor takes it back.
    EXPECT_EQ(profile()["seed"], 60);
}

TEST_F(DesktopChannelTest, AdsAnswerInTheChannelSdksOrder) {
    using S = adFinishState;
    auto n = [](S s) { return static_cast<int>(s); };
    Start();
    sdk().showRewardAd("daily", Recorder());
    Frames(1);
    EXPECT_EQ(heard, (std::vector<int>{n(S::loaded), n(S::open), n(S::impression)}));
    // A second ad while one shows fails; the first goes on.
    sdk().showInsertAd("", Recorder());
    Frames(1);
    // Both ads report into the same list, so the refusal of the second is its last entry.
    EXPECT_EQ(heard.back(), n(S::faild));
    heard.clear();
    // 1.1 s passes the end of the 1 s video. It completes and then the reward is verified, both
    // before the window is closed.
    Seconds(1.1f);
    EXPECT_EQ(heard, (std::vector<int>{n(S::completed), n(S::rewardVerify)}));
    Click("RewardAd/Close");
    Frames(1);  // answers arrive at the bridge's next frame
    EXPECT_EQ(heard.back(), n(S::close));

    heard.clear();
    sdk().showInsertAd("", Recorder());
    Frames(1);
    // Closed before its 0.5 s are up, the ad reports skiped; the run below waits 0.6 s first and
    // gets completed in its place. Neither reports rewardVerify.
    Click("InsertAd/Close");
    Frames(1);
    EXPECT_EQ(heard, (std::vector<int>{n(S::loaded), n(S::open), n(S::impression), n(S::skiped),
                                       n(S::close)}));
    heard.clear();
    sdk().showInsertAd("", Recorder());
    Seconds(0.6f);
    Click("InsertAd/Close");
    Frames(1);
    EXPECT_EQ(heard, (std::vector<int>{n(S::loaded), n(S::open), n(S::impression), n(S::completed),
                                       n(S::close)}));
}

TEST_F(DesktopChannelTest, TheBannerStandsAtTheBottomUntilHidden) {
    Start();
    sdk().showBannerAd("", Recorder());
    sdk().showBannerAd("", Recorder());
    Frames(1);
    // The second show adds nothing to the first one's three answers; likewise the two hides below
    // add a single 3.
    EXPECT_EQ(heard, (std::vector<int>{0, 5, 4}));
    SceneObject* strip = Shown("Banner/Strip");
    ASSERT_NE(strip, nullptr);
    // Half of the banner's 100 units, so the strip sits on the bottom edge.
    EXPECT_FLOAT_EQ(strip->position().y, 50);
    EXPECT_FLOAT_EQ(strip->GetComponent<SpriteRenderer>()->size().x, 540);
    sdk().hideBannerAd("", Recorder());
    sdk().hideBannerAd("", Recorder());
    Frames(1);
    EXPECT_EQ(heard, (std::vector<int>{0, 5, 4, 3}));
    EXPECT_EQ(Shown("Banner"), nullptr);
}

TEST_F(DesktopChannelTest, TheInterfaceOnTheBottomEdgeStandsAboveTheBanner) {
    Start();
    SceneObject& canvas = world().CreateObject("Page");
    canvas.AddComponent<ScreenSpace>().SetReferenceHeight(960);
    SceneObject& button = world().CreateObject("Play", &canvas);
    auto& anchor = button.AddComponent<Anchor>();
    // Anchor y 0 is the bottom edge and 1 the top of the 960 units: the button starts at 0 + 70
    // and rises to 70 + 100 = 170 with the banner, while Lives stays at 960.
    anchor.anchor = {0.5f, 0};
    anchor.offset = {0, 70};
    anchor.Apply();
    SceneObject& top = world().CreateObject("Lives", &canvas);
    auto& topAnchor = top.AddComponent<Anchor>();
    topAnchor.anchor = {0.5f, 1};
    topAnchor.Apply();
    Frames(1);
    EXPECT_FLOAT_EQ(button.localPosition().y, 70);
    sdk().showBannerAd("", Recorder());
    Frames(2);
    EXPECT_FLOAT_EQ(button.localPosition().y, 170) << "lifted by the banner's 100 units";
    EXPECT_FLOAT_EQ(top.localPosition().y, 960);
    sdk().hideBannerAd("", Recorder());
    Frames(2);
    // Back to 70: the lift is taken off again, not added to the offset for good.
    EXPECT_FLOAT_EQ(button.localPosition().y, 70);
}

TEST_F(DesktopChannelTest, TheExitDialogQuitsOnlyWhenAsked) {
    Start();
    sdk().showExit();
    Frames(1);
    Click("Exit/Cancel");
    Frames(1);
    EXPECT_EQ(Shown("Exit"), nullptr);
    EXPECT_FALSE(ApplicationEvents::Of(world()).quitRequested());
    sdk().showExit();
    Frames(1);
    Click("Exit/Quit");
    EXPECT_TRUE(ApplicationEvents::Of(world()).quitRequested());
}

TEST_F(DesktopChannelTest, TheScreensSurviveASceneLoadAndDrawAboveTheGame) {
    Start();
    sdk().showTips("加油！");
    // The new scene builds nothing, so the toast found after the load has come through it.
    world().RegisterScene(1, [](World&) {});
    world().LoadSceneNow(1);
    Frames(1);
    EXPECT_EQ(Text("Toast/Text"), "加油！");
    EXPECT_EQ(ScreenSpace::CanvasOf(*Shown("Toast"))->sortingOrder(), ChannelUi::kCanvasOrder);
    Seconds(2.1f);
    EXPECT_EQ(Shown("Toast"), nullptr);
}

}  // namespace
}  // namespace cf

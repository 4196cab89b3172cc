// The three scenes: loading, start (laid out by channel) and game, and the level popup's play
// button in the game scene.

#include "game/scenes.h"

#include <gtest/gtest.h>

#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "game/game_setup.h"
#include "platform/application_events.h"
#include "platform/render.h"
#include "platform/ui_controls.h"
#include "progress/profile_assistant.h"
#include "services/channel_settings.h"
#include "services/desktop_channel.h"
#include "services/java_bridge.h"
#include "services/nsdk_manager.h"
#include "support/test_world.h"
#include "ui/cpanel.h"
#include "ui/start_scenes.h"
#include "ui/ui_assistant.h"

namespace cf {
namespace {

class ScenesTest : public test::WorldTest {
  protected:
    void Open(const std::string& channel, int scene) {
        auto bridge = std::make_unique<DesktopJavaBridge>(channel, false);
        java = bridge.get();
        NSdkManager::SetJavaBridge(std::move(bridge));
        LoadGameData(world(), CHIPFALL_SOURCE_DATA_DIR);
        RegisterScenes(world());
        world().LoadSceneNow(scene);
    }
    static TextRenderer* Text(const char* name) {
        SceneObject* o = World::Current().Find(name);
        return o ? o->GetComponent<TextRenderer>() : nullptr;
    }
    DesktopJavaBridge* java = nullptr;
};

TEST_F(ScenesTest, TheLoadingTextCyclesUntilTheStartSceneLoads) {
    Open("desktop", kLoadingScene);
    NSdkManager* bridge = NSdkManager::instance();
    ASSERT_NE(bridge, nullptr);
    Loading* loading = world().FindFirst<Loading>();
    ASSERT_NE(loading, nullptr);
    std::vector<std::string> seen;
    Frames(2);  // the routines start at the scene's first frame
    for (int half = 0; half < 5; ++half) {
        Seconds(0.5f);
        seen.push_back(Text("Text")->text());
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"加载中.", "加载中..", "加载中...", "加载中", "加载中."}));
    const int delay = loading->delay;
    EXPECT_GE(delay, 5);
    EXPECT_LE(delay, 11);
    RunUntil([&] { return world().activeScene() == kStartScene; }, 12);
    EXPECT_NEAR(world().clock().unscaledTime, delay, 0.05);
    EXPECT_EQ(NSdkManager::instance(), bridge);  // the bridge survives the load
    EXPECT_EQ(world().FindFirst<Loading>(), nullptr);
}

TEST_F(ScenesTest, TheStartSceneFollowsTheChannel) {
    struct Case {
        const char* channel;
        bool more, exit;
        const char* label;
        const char* exitCall;
    };
    for (const Case& c : {Case{"xiaomi", false, false, "退出", "showExit"},
                          Case{"appstore", true, true, "隐私政策", "showPrivacyPolicy"},
                          Case{"huawei", true, false, "退出", "showExit"}}) {
        SCOPED_TRACE(c.channel);
        test::WorldTest::DestroyWorld();
        World w(3);
        WorldScope scope(w);
        RegisterGameTypes(w);
        auto bridge = std::make_unique<DesktopJavaBridge>(c.channel, false);
        DesktopJavaBridge* j = bridge.get();
        NSdkManager::SetJavaBridge(std::move(bridge));
        LoadGameData(w, CHIPFALL_SOURCE_DATA_DIR);
        RegisterScenes(w);
        w.LoadSceneNow(kStartScene);
        w.RunFrames(1);
        StartGame* start = w.FindFirst<StartGame>();
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->btnMore->activeSelf(), c.more);
        EXPECT_EQ(start->btnExit->activeSelf(), c.exit);
        EXPECT_EQ(start->textPrivacyPolicy->text(), c.label);
        start->Exit();
        EXPECT_EQ(j->CountCalls(c.exitCall), 1);
        start->Rate();
        EXPECT_EQ(j->CountCalls("showRate"), 1);
        EXPECT_EQ(j->CountCalls("getChannel"), 1);
        start->Play();
        w.RunFrames(1);
        EXPECT_EQ(w.activeScene(), kGameScene);
        EXPECT_EQ(j->CountCalls("hideBannerAd"), 1);
        EXPECT_NE(UIAssistant::main(), nullptr);
    }
}

TEST_F(ScenesTest, ThePlayButtonStartsTheLevelOnceNoPanelAnimates) {
    Open("desktop", kGameScene);
    prefs().SetInt("FirstPass", 1);  // past the first start: the map shows
    RunUntil([] { return ProfileAssistant::Profile() && CPanel::uiAnimation() == 0; }, 5);
    UIAssistant* ui = UIAssistant::main();
    ASSERT_EQ(ui->GetCurrentPage(), "LevelList");
    Level::LoadLevel(1);
    ASSERT_EQ(ui->GetCurrentPage(), "LevelSelectedPopup");
    Frames(1);
    ASSERT_GT(CPanel::uiAnimation(), 0);
    Button* play =
        ui->FindPanel("LevelSelectedPopup")->gameObject().Find("Play")->GetComponent<Button>();
    play->Click();
    Frames(1);
    EXPECT_EQ(ui->GetCurrentPage(), "LevelSelectedPopup");
    RunUntil([] { return CPanel::uiAnimation() == 0; }, 5);
    play->Click();
    Frames(1);
    EXPECT_EQ(ui->GetCurrentPage(), "Loading");
    RunUntil([&] { return ui->GetCurrentPage() == "Field"; }, 30);
}

// Escape (the phone's back key) on the start scene opens the exit dialog; on the dialog it is
// the dialog's: it cancels it, and the start scene's button below does not open it again. A
// channel screen without a back action (the splash ad) keeps the key from the game all the same.
TEST_F(ScenesTest, BackOpensTheExitDialogAndBackAgainClosesIt) {
    NSdkManager::SetJavaBridge(std::make_unique<DesktopChannel>(world(), ChannelSettings{}));
    // Consent given: the splash ad, not the consent dialog, which waits for its own buttons.
    prefs().SetInt("agreePrivacyPolicy", 1);
    LoadGameData(world(), CHIPFALL_SOURCE_DATA_DIR);
    RegisterScenes(world());
    world().LoadSceneNow(kStartScene);
    Frames(2);
    auto splash = [this] { return world().Find("Splash") != nullptr; };
    ASSERT_TRUE(splash());
    world().input().PressBack();
    Frames(1);
    EXPECT_TRUE(splash());
    RunUntil([&] { return !splash(); }, 5);
    auto dialog = [this] {
        SceneObject* canvas = world().Find("ChannelScreen");
        return canvas && canvas->Find("Exit");
    };
    auto back = [this] {
        world().input().PressBack();
        Frames(1);
    };
    ASSERT_FALSE(dialog()) << "nobody below the splash heard the key";
    back();
    EXPECT_TRUE(dialog());
    back();
    EXPECT_FALSE(dialog());
    back();
    EXPECT_TRUE(dialog()) << "the start scene hears the key again once the dialog is gone";
    EXPECT_FALSE(ApplicationEvents::Of(world()).quitRequested());
}

}  // namespace
}  // namespace cf

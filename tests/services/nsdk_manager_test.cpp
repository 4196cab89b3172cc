/*
 * Drives NSdkManager from both sides: calls going out are read back from a recording
 * DesktopJavaBridge, and answers coming in are given to its handlers directly or posted to the
 * bridge, which delivers them at the next frame. The fixture installs the bridge, adds the
 * component and points the three ad callbacks at one shared list, so a test sees which callback
 * ran and with which state. Further tests cover the stored privacy consent, the single instance
 * across scene loads and the background music. The last one runs a bridge that makes up its own
 * answers.
 */
#include "services/nsdk_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio.h"
#include "progress/user_profile_utils.h"
#include "services/java_bridge.h"
#include "support/test_world.h"

namespace cf {
namespace {

class NSdkTest : public test::WorldTest {
  protected:
    NSdkTest() {
        // Built with false, the bridge records calls and adds no answers of its own, so the tests
        // decide what comes back and when.
        auto bridge = std::make_unique<DesktopJavaBridge>("desktop", false);
        // The plain pointer is taken before ownership moves to the manager; afterwards the local
        // bridge is empty.
        java = bridge.get();
        NSdkManager::SetJavaBridge(std::move(bridge));
        sdk = &world().CreateObject(NSdkManager::kObjectName).AddComponent<NSdkManager>();
        sdk->rewardAdCallback = Recorder("reward");
        sdk->insertAdCallback = Recorder("insert");
        sdk->bannerAdCallback = Recorder("banner");
    }
    // The kind is captured by value because the callback is stored and runs long after this call.
    // State 5 on the reward callback is noted as "reward 5".
    NSdkManager::AdCallback Recorder(std::string kind) {
        return [this, kind](adFinishState s) {
            got.push_back(kind + " " + std::to_string(static_cast<int>(s)));
        };
    }
    std::vector<std::string> Methods() const {
        std::vector<std::string> out;
        for (const auto& c : java->calls())
            out.push_back(c.method);
        return out;
    }
    DesktopJavaBridge* java = nullptr;
    NSdkManager* sdk = nullptr;
    std::vector<std::string> got;
};

TEST_F(NSdkTest, AdAnswersGoToTheCallbackOfTheirKind) {
    struct Case {
        const char* message;
        const char* call;  // nullptr: no callback runs
    };
    // A message is kind, state and name, joined by #. Kind 0 is reward, 1 insert and 2 banner, so
    // "1#3#inter" runs the insert callback with state 3. Spaces around the numbers are allowed,
    // the name may hold a # itself, and a state such as 42 is passed on as it is.
    const Case cases[] = {
        {"0#5#reward", "reward 5"}, {"1#3#inter", "insert 3"}, {"2#4#", "banner 4"},
        {"0#7#a#b", "reward 7"},    {" 0 # 8 #x", "reward 8"}, {"0#42#x", "reward 42"},
        {"3#6#x", nullptr},         {"-1#6#x", nullptr},
    };
    for (const Case& c : cases) {
        got.clear();
        sdk->onAdCallBack(c.message);
        if (c.call)
            EXPECT_EQ(got, std::vector<std::string>{c.call}) << c.message;
        else
            EXPECT_TRUE(got.empty()) << c.message;
    }
    // The unknown kinds 3 and -1 are well formed, so they are passed over without an error, unlike
    // the malformed messages of the next test.
    EXPECT_FALSE(world().log().Contains("onAdCallBack", LogLevel::Error));
}

TEST_F(NSdkTest, MalformedAdAnswersAreDroppedWithAnError) {
    // Too few fields, an empty or non-numeric field, a fraction, and a number too large for a
    // 32-bit int. Both of the first two fields have to be whole numbers before a callback is
    // chosen.
    for (const char* message :
         {"", "0", "0#6", "a#6#x", "0#b#x", "0##x", "#6#x", "0.5#6#x", "99999999999#6#x"}) {
        // Cleared each time, so the "dropped" found below comes from this message.
        world().log().Clear();
        got.clear();
        sdk->onAdCallBack(message);
        EXPECT_TRUE(got.empty()) << message;
        EXPECT_TRUE(world().log().Contains("dropped", LogLevel::Error)) << message;
    }
}

TEST_F(NSdkTest, ShowRewardAdStoresItsCallbackWhichStaysForLaterAnswers) {
    std::vector<adFinishState> states;
    sdk->showRewardAd("daily", [&](adFinishState s) { states.push_back(s); });
    ASSERT_EQ(java->calls().size(), 1u);
    EXPECT_EQ(java->calls()[0].method, "showRewardAd");
    EXPECT_EQ(java->calls()[0].args, std::vector<std::string>{"daily"});
    // Answers arrive as messages at the bridge's next frame.
    java->Post("onAdCallBack", "0#6#daily");
    // A second answer for the same video: the callback is not used up by the first, so both states
    // reach it, in the order posted.
    java->Post("onAdCallBack", "0#7#daily");
    // Posting only queues the messages; nothing runs until the frame below.
    EXPECT_TRUE(states.empty());
    Frames(1);
    EXPECT_EQ(states,
              (std::vector<adFinishState>{adFinishState::rewardVerify, adFinishState::completed}));
    // An empty callback may be stored: the next answer then runs nothing.
    sdk->showRewardAd("", nullptr);
    sdk->onAdCallBack("0#6#");
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(NSdkTest, EachShownVideoPassesOnOneReward) {
    std::vector<adFinishState> states;
    auto record = [&](adFinishState s) { states.push_back(s); };
    using S = adFinishState;
    // No video shown: a reward message is dropped, other answers still come through.
    sdk->rewardAdCallback = record;
    sdk->onAdCallBack("0#6#");
    EXPECT_TRUE(world().log().Contains("a reward with no video shown", LogLevel::Warning));
    sdk->showRewardAd("v", record);
    // Showing a video allows one reward. The first 6 uses it up, the second is dropped, the close
    // with 3 passes, and the last 6 is dropped too: four answers, two states.
    for (const char* answer : {"0#6#v", "0#6#v", "0#3#v", "0#6#v"})
        sdk->onAdCallBack(answer);
    EXPECT_EQ(states, (std::vector<S>{S::rewardVerify, S::close}));
    // The next video owes its own reward.
    sdk->showRewardAd("v", record);
    sdk->onAdCallBack("0#6#v");
    EXPECT_EQ(states, (std::vector<S>{S::rewardVerify, S::close, S::rewardVerify}));
}

TEST_F(NSdkTest, ACallbackMayAskForTheNextVideoWhileItRuns) {
    int runs = 0;
    // Held in a named std::function so that the lambda can refer to itself and pass itself on as
    // the next callback.
    std::function<void(adFinishState)> again = [&](adFinishState) {
        ++runs;
        // This overwrites the stored callback while it is running. The count of 2 shows that the
        // running call finishes and that its replacement hears the next answer.
        if (runs == 1) sdk->showRewardAd("next", again);
    };
    sdk->showRewardAd("first", again);
    sdk->onAdCallBack("0#3#first");
    sdk->onAdCallBack("0#3#next");
    EXPECT_EQ(runs, 2);
}

TEST_F(NSdkTest, EveryCallReachesItsJavaMethodAndAdCallsStoreTheirCallback) {
    struct Case {
        std::function<void()> call;
        const char* method;
        std::vector<std::string> args;
        const char* answer;  // an onAdCallBack that must reach the callback stored, or nullptr
        const char* heard;
    };
    NSdkManager& s = *sdk;
    // Only the reward calls pass their name on to Java; the insert and banner calls take one but
    // send no arguments. Each recorder has its own label, so hearing "hideBanner 3" proves that
    // this very call replaced the callback left by the one before.
    const Case cases[] = {
        {[&] { s.showPrivacyPolicy(); }, "showPrivacyPolicy", {}, nullptr, nullptr},
        {[&] { s.showSplashAd(); }, "showSplashAd", {}, nullptr, nullptr},
        {[&] { s.showExit(); }, "showExit", {}, nullptr, nullptr},
        {[&] { s.showMoreGame(); }, "showMoreGame", {}, nullptr, nullptr},
        {[&] { s.showRate(); }, "showRate", {}, nullptr, nullptr},
        {[&] { s.showTips("加油"); }, "showTips", {"加油"}, nullptr, nullptr},
        {[&] { s.loadRewardAd("r", Recorder("loadReward")); },
         "loadRewardAd",
         {"r"},
         "0#0#r",
         "loadReward 0"},
        {[&] { s.showRewardAd("r", Recorder("showReward")); },
         "showRewardAd",
         {"r"},
         "0#5#r",
         "showReward 5"},
        {[&] { s.loadInsertAd("i", Recorder("loadInsert")); },
         "loadInsertAd",
         {},
         "1#0#",
         "loadInsert 0"},
        {[&] { s.showInsertAd("i", Recorder("showInsert")); },
         "showInsertAd",
         {},
         "1#5#",
         "showInsert 5"},
        {[&] { s.showBannerAd("b", Recorder("showBanner")); },
         "showBannerAd",
         {},
         "2#4#",
         "showBanner 4"},
        {[&] { s.hideBannerAd("b", Recorder("hideBanner")); },
         "hideBannerAd",
         {},
         "2#3#",
         "hideBanner 3"},
        {[&] { s.loadFloat(); }, "loadFloat", {}, nullptr, nullptr},
        {[&] { s.showFloat(); }, "showFloat", {}, nullptr, nullptr},
        {[&] { s.hideFloat(); }, "hideFloat", {}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The log of calls grows through the whole loop, so each case is measured against the
        // count before it.
        const size_t before = java->calls().size();
        got.clear();
        c.call();
        ASSERT_EQ(java->calls().size(), before + 1) << c.method;
        EXPECT_EQ(java->calls().back().method, c.method);
        EXPECT_EQ(java->calls().back().args, c.args) << c.method;
        if (!c.answer) continue;
        sdk->onAdCallBack(c.answer);
        EXPECT_EQ(got, std::vector<std::string>{c.heard}) << c.method;
    }
    // The bridge logs this for a method it does not know, so its absence shows that the names
    // above exist on its side.
    EXPECT_FALSE(world().log().Contains("no static method", LogLevel::Error));
}

TEST_F(NSdkTest, TheChannelIsAskedForOnce) {
    java->SetResult("getChannel", "xiaomi");
    EXPECT_EQ(sdk->getChannel(), "xiaomi");
    // The result is changed after the first question. The old value still coming back, with one
    // call counted, shows that the answer is kept in channel.
    java->SetResult("getChannel", "appstore");
    EXPECT_EQ(sdk->getChannel(), "xiaomi");
    EXPECT_EQ(java->CountCalls("getChannel"), 1);
    EXPECT_EQ(sdk->channel, "xiaomi");
}

TEST_F(NSdkTest, ThePrivacyPolicyIsShownUntilThePlayerAgrees) {
    sdk->initCallBack("sdk ready");
    EXPECT_TRUE(world().log().Contains("initCallBack == sdk ready", LogLevel::Info));
    EXPECT_EQ(Methods(), std::vector<std::string>{"showPrivacyPolicy"});

    // Anything but "1" is no consent: the next start asks again.
    for (const char* answer : {"0", "", "yes", " 1", "1 "}) {
        sdk->setPrivacyPolicy(answer);
        EXPECT_FALSE(prefs().HasKey(ProfileKeys::kAgreePrivacyPolicy)) << answer;
    }
    java->Post("initCallBack", "again");
    Frames(1);
    EXPECT_EQ(Methods(), (std::vector<std::string>{"showPrivacyPolicy", "showPrivacyPolicy"}));

    // The count is taken just before consent, so the check below shows that agreeing writes the
    // preferences to storage once and at once.
    const int saves = prefs().saves;
    java->Post("setPrivacyPolicy", "1");
    Frames(1);
    EXPECT_EQ(prefs().GetInt(ProfileKeys::kAgreePrivacyPolicy), 1);
    EXPECT_EQ(prefs().saves, saves + 1);
    // With consent stored, the same start message leads to the splash ad and the policy is not
    // shown again.
    sdk->initCallBack("");
    EXPECT_EQ(Methods().back(), "showSplashAd");
}

TEST_F(NSdkTest, MessagesArriveByNameThroughTheSceneToo) {
    SceneObject* bridge = world().Find(NSdkManager::kObjectName);
    EXPECT_TRUE(bridge->SendMessage("onAdCallBack", std::string("1#5#x")));
    EXPECT_EQ(got, std::vector<std::string>{"insert 5"});
    // Not a text: dropped, never read as an empty message.
    EXPECT_TRUE(bridge->SendMessage("setPrivacyPolicy", 1));
    EXPECT_TRUE(world().log().Contains("not a text; dropped", LogLevel::Error));
    EXPECT_FALSE(prefs().HasKey(ProfileKeys::kAgreePrivacyPolicy));
    sdk->ReceiveMessage("noSuchMessage", "x");
    EXPECT_TRUE(world().log().Contains("unknown message from Java", LogLevel::Error));
}

TEST_F(NSdkTest, OneBridgeLivesThroughSceneLoadsAndASecondRemovesItself) {
    // Each load places a bridge of its own below the scene's root, so every load tries to add a
    // second one.
    auto scene = [](World& w) {
        SceneObject& root = w.CreateObject("SceneRoot");
        w.CreateObject(NSdkManager::kObjectName, &root).AddComponent<NSdkManager>();
    };
    world().RegisterScene(0, scene);
    world().RegisterScene(1, scene);
    EXPECT_EQ(NSdkManager::instance(), sdk);
    world().LoadSceneNow(0);
    // The surplus bridge is counted only after a frame has run, which gives it time to remove
    // itself.
    Frames(1);
    EXPECT_EQ(NSdkManager::instance(), sdk);
    EXPECT_EQ(world().FindAllNamed(NSdkManager::kObjectName).size(), 1u);

    // A bridge first placed inside a scene's tree moves to the top to be kept.
    world().DestroyImmediate(&sdk->gameObject());
    world().LoadSceneNow(0);
    NSdkManager* placed = NSdkManager::instance();
    ASSERT_NE(placed, nullptr);
    // An object below the scene's root would go down with it at the next load; having no parent
    // lets this one live on.
    EXPECT_EQ(placed->gameObject().parent(), nullptr);
    world().LoadSceneNow(1);
    Frames(1);
    EXPECT_EQ(NSdkManager::instance(), placed);
    EXPECT_EQ(world().FindAllNamed(NSdkManager::kObjectName).size(), 1u);
}

// Counts what it is asked to play.
struct CountingAudio final : AudioDevice {
    // The index of a path in this list is its handle, so PlayMusic can turn the number it gets
    // back into a file.
    std::vector<std::string> paths;
    int starts = 0;
    bool playing = false;
    std::string track;
    int LoadEffect(const std::string& p) override { return Load(p); }
    int LoadMusic(const std::string& p) override { return Load(p); }
    void PlayEffect(int, float) override {}
    void PlayMusic(int h, float) override {
        ++starts;
        playing = true;
        track = paths[static_cast<size_t>(h)];
    }
    void SetMusicVolume(float) override {}
    void StopMusic() override { playing = false; }
    bool audible() const override { return false; }
    int Load(const std::string& p) {
        paths.push_back(p);
        return static_cast<int>(paths.size()) - 1;
    }
};

TEST_F(NSdkTest, PlayStartsAResourceOnceAndStopEndsIt) {
    const std::filesystem::path folder = testing::TempDir() + "nsdk_audio";
    std::filesystem::create_directories(folder / "Audio");
    // The device below only notes paths and never decodes them, so a single byte will do as a
    // sound file. "Theme" is looked up as Audio/Theme.ogg inside the folder.
    std::ofstream(folder / "Audio" / "Theme.ogg") << "x";
    NSdkManager::SetResourceFolder(folder.string());
    auto device = std::make_unique<CountingAudio>();
    // The reference is taken before the device moves into the world, which owns it from then on.
    CountingAudio& audio = *device;
    SetAudio(world(), std::move(device));

    sdk->Play("Theme");
    EXPECT_TRUE(audio.playing);
    EXPECT_EQ(audio.track, (folder / "Audio" / "Theme.ogg").string());
    // The name matches the music already playing, so it goes on without starting over.
    sdk->Play("Theme");
    EXPECT_EQ(audio.starts, 1);
    EXPECT_EQ(sdk->curMusicName, "Theme");

    // A name without a resource plays nothing, and what played stops.
    sdk->Play("Missing");
    EXPECT_FALSE(audio.playing);
    EXPECT_EQ(sdk->ac, nullptr);
    // The name asked for is kept although nothing plays, so a later "Theme" no longer matches it
    // and starts afresh.
    EXPECT_EQ(sdk->curMusicName, "Missing");
    EXPECT_TRUE(world().log().Contains("no audio resource Audio/Missing", LogLevel::Warning));
    // This path would lead to a file that exists, but a name may not climb out of its folder, so
    // it is refused before any lookup.
    sdk->Play("../Audio/Theme");
    EXPECT_TRUE(world().log().Contains("is not a resource name", LogLevel::Error));
    EXPECT_EQ(audio.starts, 1);

    sdk->Play("Theme");
    EXPECT_EQ(audio.starts, 2);
    sdk->Stop();
    EXPECT_FALSE(audio.playing);
    EXPECT_EQ(sdk->curMusicName, "");
    EXPECT_TRUE(world().log().Contains("Stop background music", LogLevel::Info));
    // After a stop the same name plays again.
    sdk->Play("Theme");
    EXPECT_EQ(audio.starts, 3);
}

TEST_F(NSdkTest, TheHeadlessStandInAnswersAtOnceAsAChannelSdkDoes) {
    ChannelSettings settings;
    settings.name = "huawei";
    // Built from channel settings, this bridge answers calls itself. It is not handed to the
    // manager, so its messages are collected by hand.
    DesktopJavaBridge desktop(settings);
    // Taking the messages empties the queue, so each list holds only what its own call caused.
    auto answers = [&](const std::string& method, std::vector<std::string> args = {}) {
        desktop.CallStatic(method, args);
        std::vector<std::string> out;
        for (const JavaMessage& m : desktop.TakeMessages())
            out.push_back(m.method + " " + m.argument);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(answers("getChannel"), V{"initCallBack desktop channel huawei ready"});
    // The channel comes back as the return value, while the ready message travels through the
    // queue.
    EXPECT_EQ(desktop.CallStatic("getChannel", {}), "huawei");
    // It answers that the player has not agreed, so a run without a screen never stores consent.
    EXPECT_EQ(answers("showPrivacyPolicy"), V{"setPrivacyPolicy 0"});
    // The reward, 6, comes after the video has completed, 7, and before it closes, 3. The
    // interstitial below runs through the same steps without a reward.
    EXPECT_EQ(answers("showRewardAd", {"v"}),
              (V{"onAdCallBack 0#0#v", "onAdCallBack 0#5#v", "onAdCallBack 0#4#v",
                 "onAdCallBack 0#7#v", "onAdCallBack 0#6#v", "onAdCallBack 0#3#v"}));
    EXPECT_EQ(answers("showInsertAd"),
              (V{"onAdCallBack 1#0#", "onAdCallBack 1#5#", "onAdCallBack 1#4#", "onAdCallBack 1#7#",
                 "onAdCallBack 1#3#"}));
    EXPECT_EQ(answers("loadRewardAd", {"v"}), V{"onAdCallBack 0#0#v"});
    EXPECT_EQ(answers("showBannerAd"),
              (V{"onAdCallBack 2#0#", "onAdCallBack 2#5#", "onAdCallBack 2#4#"}));
    // The bridge remembers whether the banner is up: showing it again or hiding it twice answers
    // nothing.
    EXPECT_EQ(answers("showBannerAd"), V{});
    EXPECT_EQ(answers("hideBannerAd"), V{"onAdCallBack 2#3#"});
    EXPECT_EQ(answers("hideBannerAd"), V{});
    EXPECT_EQ(answers("showExit"), V{});
    EXPECT_EQ(answers("noSuchMethod"), V{});
    EXPECT_TRUE(world().log().Contains("no static method noSuchMethod", LogLevel::Error));
}

}  // namespace
}  // namespace cf

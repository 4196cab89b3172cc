#include "services/nsdk_manager.h"

#include <gtest/gtest.h>

#include "services/java_bridge.h"
#include "support/test_world.h"

namespace cf {
namespace {

class NSdkTest : public test::WorldTest {
  protected:
    NSdkTest() {
        auto bridge = std::make_unique<DesktopJavaBridge>("desktop", false);
        java = bridge.get();
        NSdkManager::SetJavaBridge(std::move(bridge));
        sdk = &world().CreateObject(NSdkManager::kObjectName).AddComponent<NSdkManager>();
        sdk->rewardAdCallback = [this](adFinishState s) { got.push_back("reward " + Name(s)); };
        sdk->insertAdCallback = [this](adFinishState s) { got.push_back("insert " + Name(s)); };
        sdk->bannerAdCallback = [this](adFinishState s) { got.push_back("banner " + Name(s)); };
    }
    static std::string Name(adFinishState s) { return std::to_string(static_cast<int>(s)); }
    DesktopJavaBridge* java = nullptr;
    NSdkManager* sdk = nullptr;
    std::vector<std::string> got;
};

TEST_F(NSdkTest, AdAnswersGoToTheCallbackOfTheirKind) {
    struct Case {
        const char* message;
        const char* call;  // nullptr: no callback runs
    };
    const Case cases[] = {
        {"0#6#reward", "reward 6"}, {"1#3#inter", "insert 3"}, {"2#4#", "banner 4"},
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
    EXPECT_FALSE(world().log().Contains("onAdCallBack", LogLevel::Error));
}

TEST_F(NSdkTest, MalformedAdAnswersAreDroppedWithAnError) {
    for (const char* message :
         {"", "0", "0#6", "a#6#x", "0#b#x", "0##x", "#6#x", "0.5#6#x", "99999999999#6#x"}) {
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
    java->Post("onAdCallBack", "0#7#daily");
    EXPECT_TRUE(states.empty());
    Frames(1);
    EXPECT_EQ(states,
              (std::vector<adFinishState>{adFinishState::rewardVerify, adFinishState::completed}));
    // An empty callback may be stored: the next answer then runs nothing.
    sdk->showRewardAd("", nullptr);
    sdk->onAdCallBack("0#6#");
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(NSdkTest, ACallbackMayAskForTheNextVideoWhileItRuns) {
    int runs = 0;
    std::function<void(adFinishState)> again = [&](adFinishState) {
        ++runs;
        if (runs == 1) sdk->showRewardAd("next", again);
    };
    sdk->showRewardAd("first", again);
    sdk->onAdCallBack("0#3#first");
    sdk->onAdCallBack("0#3#next");
    EXPECT_EQ(runs, 2);
}

TEST_F(NSdkTest, MessagesArriveByNameThroughTheSceneToo) {
    EXPECT_TRUE(
        world().Find(NSdkManager::kObjectName)->SendMessage("onAdCallBack", std::string("1#5#x")));
    EXPECT_EQ(got, std::vector<std::string>{"insert 5"});
    sdk->ReceiveMessage("noSuchMessage", "x");
    EXPECT_TRUE(world().log().Contains("unknown message from Java", LogLevel::Error));
}

TEST_F(NSdkTest, OneBridgeLivesASecondRemovesItself) {
    EXPECT_EQ(NSdkManager::instance(), sdk);
    SceneObject& second = world().CreateObject("NSdkManager");
    second.AddComponent<NSdkManager>();
    Frames(1);
    EXPECT_EQ(NSdkManager::instance(), sdk);
    EXPECT_EQ(world().FindAllNamed(NSdkManager::kObjectName).size(), 1u);
}

TEST_F(NSdkTest, TheDesktopStandInWatchesVideosWhenAsked) {
    auto bridge = std::make_unique<DesktopJavaBridge>();
    DesktopJavaBridge& desktop = *bridge;
    desktop.CallStatic("showRewardAd", {"v"});
    std::vector<std::string> answers;
    for (const JavaMessage& m : desktop.TakeMessages())
        answers.push_back(m.argument);
    EXPECT_EQ(answers, (std::vector<std::string>{"0#5#v", "0#6#v", "0#7#v", "0#3#v"}));
    EXPECT_EQ(desktop.CallStatic("getChannel", {}), "desktop");
}

}  // namespace
}  // namespace cf

// Every way into a level takes one life, and a win gives it back: the first start, the map's
// level popup, the next level after a win, a restart, and a level chosen on the command line
// (`play --level`, `run`, `shot --level`), which must not let the first start refill the life its
// level took.

#include <gtest/gtest.h>

#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "game/game_setup.h"
#include "platform/ui_controls.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "progress/user_profile.h"
#include "session/headless_play.h"
#include "session/session_assistant.h"
#include "ui/cpanel.h"
#include "ui/ui_assistant.h"

namespace cf {
namespace {

class LevelLivesTest : public ::testing::Test {
  protected:
    LevelLivesTest() : world_(MakeGameWorld(CHIPFALL_SOURCE_DATA_DIR, 5)), scope_(*world_) {
        world_->SetPrefs(std::make_unique<MemoryPrefStore>());
        BuildGameScene(*world_);
    }
    World& world() { return *world_; }
    SessionAssistant& session() { return *SessionAssistant::main(); }
    int Lives() { return (*ProfileAssistant::Profile())["live"]; }
    int LevelInPlay() { return LevelProfile::main() ? LevelProfile::main()->level : 0; }
    std::string Page() { return UIAssistant::main()->currentPage; }
    bool Until(const std::function<bool()>& done, float seconds = 60) {
        return world_->RunUntil(done, seconds);
    }
    bool Playing() {
        return Until([&] { return session().isPlaying() && Page() == "Field"; });
    }
    // The profile stands ready with its first start's lives, and no level has started.
    void FreshProfile() {
        ASSERT_TRUE(Until(HoldFirstStart(world()), 10));
        ASSERT_EQ(Lives(), 5);
    }
    void Press(const std::string& action) {
        ASSERT_TRUE(Until([] { return CPanel::uiAnimation() == 0; }));
        ASSERT_TRUE(UIActions::Of(world()).Run(action, UIAssistant::main()->gameObject()));
    }
    // The level popup comes up and its play button starts the level.
    void PlayFromThePopup() {
        ASSERT_TRUE(Until([&] { return Page() == "LevelSelectedPopup"; }));
        Press("StarLevelButton");
        ASSERT_TRUE(Playing());
    }
    void Decide(const char* debugAction) {
        ASSERT_TRUE(world().debug().Run(debugAction));
        ASSERT_TRUE(Until([&] { return session().levelDecided(); }));
    }

  private:
    std::unique_ptr<World> world_;
    WorldScope scope_;
};

TEST_F(LevelLivesTest, TheFirstStartGivesFiveLivesAndLevelOneTakesOne) {
    ASSERT_TRUE(Playing());
    EXPECT_EQ(LevelInPlay(), 1);
    EXPECT_EQ(Lives(), 4);
    Decide("Complete the level");
    EXPECT_EQ(Lives(), 5);
}

TEST_F(LevelLivesTest, ALevelChosenOnTheCommandLineTakesOneLife) {
    FreshProfile();
    LevelProfile::main() = Level::Get(5);
    FieldAssistant::main()->StartLevel();
    ASSERT_TRUE(Playing());
    world().RunFrames(300);  // a first start still waiting would refill the life now
    EXPECT_EQ(LevelInPlay(), 5);
    EXPECT_EQ(Lives(), 4);
    Decide("Complete the level");
    EXPECT_EQ(Lives(), 5) << "never above the five lives the profile started with";
}

TEST_F(LevelLivesTest, TheMapsLevelPopupTakesOneLifeAndALossKeepsIt) {
    FreshProfile();
    Level::LoadLevel(1);
    PlayFromThePopup();
    EXPECT_EQ(Lives(), 4);
    Decide("Fail the level");
    EXPECT_EQ(Lives(), 4);
}

TEST_F(LevelLivesTest, TheNextLevelAfterAWinTakesOneLife) {
    FreshProfile();
    Level::LoadLevel(1);
    PlayFromThePopup();
    Decide("Complete the level");
    ASSERT_EQ(Lives(), 5);
    Press("SessionAssistant.PlayNextLevel");
    PlayFromThePopup();
    EXPECT_EQ(LevelInPlay(), 2);
    EXPECT_EQ(Lives(), 4);
}

TEST_F(LevelLivesTest, ARestartTakesOneLifeAfterALossAndInTheMiddleOfALevel) {
    FreshProfile();
    Level::LoadLevel(2);
    PlayFromThePopup();
    Decide("Fail the level");
    Press("SessionAssistant.RestartLevel");
    PlayFromThePopup();
    EXPECT_EQ(LevelInPlay(), 2);
    EXPECT_EQ(Lives(), 3);

    // Left midway, the level keeps the life it took; the new start takes one more.
    Press("SessionAssistant.RestartLevel");
    PlayFromThePopup();
    EXPECT_EQ(Lives(), 2);
}

// `chipfall run` and the simulator: the play ends with the life given back after a win.
TEST_F(LevelLivesTest, AHeadlessPlayTakesOneLifeAndAWinGivesItBack) {
    PlayOptions options;
    options.bot = PlayOptions::Bot::Greedy;
    options.untilEnd = true;
    const PlayOutcome outcome = PlayHeadless(world(), Level::Get(1), options);
    ASSERT_NE(outcome.result, PlayEnd::Playing);
    EXPECT_EQ(Lives(), outcome.result == PlayEnd::Won ? 5 : 4) << PlayEndName(outcome.result);
}

}  // namespace
}  // namespace cf

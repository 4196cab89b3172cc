// A level in the whole game scene: the win recorded in the profile, the pause page, quitting to
// the map, choosing the next level, and going on from the no-lives page once a life comes.

#include <gtest/gtest.h>

#include "board/field_assistant.h"
#include "board/level_file.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "game/game_setup.h"
#include "platform/application_events.h"
#include "platform/ui_controls.h"
#include "platform/world.h"
#include "progress/kelo_store_purchaser.h"
#include "progress/profile_assistant.h"
#include "progress/user_profile.h"
#include "session/session_assistant.h"
#include "ui/cpanel.h"
#include "ui/ui_assistant.h"

namespace cf {
namespace {

// Runs the real game scene on in-memory preferences, with no level started by itself. Tests drive
// it through the same calls the pages use, then step frames with Until until a page or phase is
// reached. Most wait for CPanel::uiAnimation() to fall to 0 before the next action, so that it
// does not land in the middle of a page change.
class LevelFlowTest : public ::testing::Test {
  protected:
    // The order matters: the preferences are replaced before the scene is built, so the scene
    // starts on an empty store, and startFirstLevel is cleared before any frame runs, so the first
    // start cannot open a level under the test. The profile appears only after some frames, hence
    // the wait; the further 60 frames let the scene come to rest.
    LevelFlowTest() : world_(MakeGameWorld(CHIPFALL_SOURCE_DATA_DIR, 5)), scope_(*world_) {
        world_->SetPrefs(std::make_unique<MemoryPrefStore>());
        BuildGameScene(*world_);
        ProfileAssistant::links().startFirstLevel = nullptr;
        world_->RunUntil([] { return ProfileAssistant::Profile() != nullptr; }, 5);
        world_->RunFrames(60);
    }
    World& world() { return *world_; }
    SessionAssistant& session() { return *SessionAssistant::main(); }
    UserProfile& profile() { return *ProfileAssistant::Profile(); }
    std::string Page() { return UIAssistant::main()->currentPage; }
    bool Until(const std::function<bool()>& done, float seconds = 60) {
        return world_->RunUntil(done, seconds);
    }
    // Starts a level as the level popup's play button does, and waits for the board.
    void StartLevel(int level) {
        // LoadLevel makes the level current and opens its popup; StartLevel then leaves for the
        // board. Both conditions are needed, as the phase and the page need not change in the same
        // frame.
        Level::LoadLevel(level);
        FieldAssistant::main()->StartLevel();
        ASSERT_TRUE(Until([&] { return session().isPlaying() && Page() == "Field"; }));
    }

  private:
    // Declared before scope_, which is built from *world_ and must be destroyed before it.
    std::unique_ptr<World> world_;
    WorldScope scope_;
};

TEST_F(LevelFlowTest, AWonLevelGivesTheLifeBackOpensTheNextAndKeepsTheScore) {
    // Three lives leave room on both sides: the start takes one (3 to 2) and the win returns it (2
    // to 3), so neither an empty nor a full count can hide a missing step.
    profile()["live"] = 3;
    profile().current_level = 1;
    StartLevel(1);
    EXPECT_EQ(profile()["live"], 2);
    ASSERT_TRUE(world().debug().Run("Complete the level"));
    ASSERT_TRUE(Until([&] { return session().levelDecided(); }));
    EXPECT_EQ(Page(), "YouWin");
    EXPECT_EQ(profile()["live"], 3);
    EXPECT_EQ(profile().current_level, 2);
    // The debug action wins with exactly the three-star score, which gives the replay below a high
    // best score to fall short of.
    EXPECT_EQ(profile().GetScore(1), LevelProfile::main()->thirdStarScore);
    EXPECT_EQ(world().prefs().GetInt("FirstPass", 0), 1);
    EXPECT_FALSE(Slot::folder()) << "the board is removed";

    // Winning it again, lower, changes neither the open level nor the best score.
    const int best = profile().GetScore(1);
    StartLevel(1);
    session().score = 1;
    // The win is forced by hand with a score of 1. Setting the moves to 0 leaves none to turn into
    // bombs at the end of the level.
    session().EnterPhase(LevelPhase::TargetReached);
    session().movesCount = 0;
    ASSERT_TRUE(Until([&] { return session().levelDecided(); }));
    EXPECT_EQ(profile().current_level, 2);
    EXPECT_EQ(profile().GetScore(1), best);
}

TEST_F(LevelFlowTest, ALostLevelShowsTheLosePage) {
    StartLevel(2);
    ASSERT_TRUE(world().debug().Run("Fail the level"));
    ASSERT_TRUE(Until([&] { return session().levelDecided(); }));
    EXPECT_EQ(Page(), "YouLose");
    EXPECT_FALSE(session().isPlaying());
}

TEST_F(LevelFlowTest, PausingTheApplicationDuringPlayShowsThePausePage) {
    // The pause page belongs to play, so on the map the same event must leave the page alone. The
    // pause is lifted again before the level starts.
    ApplicationEvents::Of(world()).SetPaused(true);
    EXPECT_NE(Page(), "Pause") << "no level in play";
    ApplicationEvents::Of(world()).SetPaused(false);
    StartLevel(1);
    ASSERT_TRUE(Until([] { return CPanel::uiAnimation() == 0; }));
    ApplicationEvents::Of(world()).SetPaused(true);
    // Checked with no frame run in between: the page and the zero time scale must follow from the
    // event itself.
    EXPECT_EQ(Page(), "Pause");
    EXPECT_EQ(Time::timeScale(), 0);
}

// The pause page's continue goes back to the page that was showing: the out-of-moves offer, or
// the store opened from it, whose close then goes back to the offer.
TEST_F(LevelFlowTest, ContinuingFromThePauseReturnsToTheOfferOrTheStoreOverIt) {
    auto settled = [] { return CPanel::uiAnimation() == 0; };
    auto click = [&](const char* panel, const char* button) {
        CPanel* p = UIAssistant::main()->FindPanel(panel);
        ASSERT_NE(p, nullptr) << panel;
        SceneObject* b = p->gameObject().Find(button);
        ASSERT_NE(b, nullptr) << button;
        b->GetComponent<Button>()->Click();
        ASSERT_TRUE(Until(settled));
    };
    auto pause = [&] {
        ApplicationEvents::Of(world()).SetPaused(true);
        // Resuming the application does not close the pause page; that takes the Continue button,
        // which the tests click next.
        ApplicationEvents::Of(world()).SetPaused(false);
        ASSERT_EQ(Page(), "Pause");
        ASSERT_TRUE(Until(settled));
    };
    StartLevel(1);
    ASSERT_TRUE(Until(settled));
    // Running out of moves brings up the offer, and the session waits on it instead of ending the
    // level.
    session().movesCount = 0;
    ASSERT_TRUE(Until([&] { return session().wait() && Page() == "NoMoreMoves"; }));
    ASSERT_TRUE(Until(settled));

    pause();
    click("Pause", "Continue");
    EXPECT_EQ(Page(), "NoMoreMoves");
    // The page name alone could be right while the popup stayed hidden, so the panel itself is
    // checked too.
    EXPECT_TRUE(UIAssistant::main()->FindPanel("NoMoreMovesPopup")->gameObject().activeSelf());

    // With the store over the offer there are two pages to return through. Continue must lead to
    // the store, and Close from there to the offer, not to the pause page visited in between.
    UIAssistant::main()->ShowPage("Store");
    ASSERT_TRUE(Until(settled));
    pause();
    click("Pause", "Continue");
    EXPECT_EQ(Page(), "Store");
    click("Store", "Close");
    EXPECT_EQ(Page(), "NoMoreMoves");
    EXPECT_TRUE(session().wait()) << "the offer still waits for an answer";

    // Declining it ends the level.
    session().Continue();
    // The moves are still 0, so going on without buying any loses the level.
    ASSERT_TRUE(Until([&] { return session().levelDecided(); }));
    EXPECT_EQ(Page(), "YouLose");
}

TEST_F(LevelFlowTest, QuitLeavesTheBoardForTheMap) {
    StartLevel(1);
    ASSERT_TRUE(Until([] { return CPanel::uiAnimation() == 0; }));
    session().Quit();
    ASSERT_TRUE(Until([&] { return Page() == "LevelList"; }));
    EXPECT_FALSE(session().isPlaying());
    EXPECT_FALSE(Slot::folder());
}

TEST_F(LevelFlowTest, ChoosingALevelOffersItOrSaysNoLifeIsLeft) {
    ASSERT_TRUE(Until([] { return CPanel::uiAnimation() == 0; }));
    // With no life left, level 3 still becomes the current level; only the page differs. The lives
    // page relies on this to know where to go on to.
    profile()["live"] = 0;
    Level::LoadLevel(3);
    EXPECT_EQ(LevelProfile::main()->level, 3);
    EXPECT_EQ(Page(), "NotEnoughLives");
    ASSERT_TRUE(Until([] { return CPanel::uiAnimation() == 0; }));
    profile()["live"] = 1;
    Level::LoadLevel(4);
    EXPECT_EQ(Page(), "LevelSelectedPopup");
    Level::LoadLevel(999);  // no such level
    EXPECT_EQ(LevelProfile::main()->level, 4);
}

// Once a life comes, the "没有生命了" page goes on to the level the player chose: at once after
// lives are bought on it, and once its reward message is closed after a video's life.
TEST_F(LevelFlowTest, LivesGotOnTheNoLivesPageGoOnToTheLevelChosen) {
    auto idle = [] { return CPanel::uiAnimation() == 0; };
    for (const char* name : {"RefillLives", "VideoLife"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Until(idle));
        // The round before ended on the level popup, so each round goes back to the map first.
        UIAssistant::main()->ShowPage("LevelList");
        ASSERT_TRUE(Until(idle));
        // Set again each round, since the refill of the first leaves five lives, with which the
        // no-lives page would not open.
        profile()["live"] = 0;
        profile()["seed"] = 300;
        Level::LoadLevel(3);
        ASSERT_EQ(Page(), "NotEnoughLives");
        ASSERT_TRUE(Until(idle));
        world().RunFrames(30);
        EXPECT_EQ(Page(), "NotEnoughLives") << "without a life the page stands";
        KeloStorePurchaser* offer = nullptr;
        // The page holds several purchasers, told apart by the name of their object.
        for (KeloStorePurchaser* o : UIAssistant::main()
                                         ->FindPanel("NotEnoughLives")
                                         ->gameObject()
                                         .GetComponentsInChildren<KeloStorePurchaser>())
            if (o->gameObject().name() == name) offer = o;
        ASSERT_NE(offer, nullptr);
        // The video's end is reported directly, without playing one. It gives one life, and the
        // page must stand for 60 frames until OK_Button closes the message. The purchase fills the
        // lives to five within the click and needs no such answer.
        if (offer->rewardedVideo) {
            offer->VideoAdsEnd();
            world().RunFrames(60);
            EXPECT_EQ(profile()["live"], 1);
            EXPECT_EQ(Page(), "NotEnoughLives") << "the reward message is read first";
            offer->OK_Button();
        } else {
            offer->purchaseButton->GetComponent<Button>()->Click();
            EXPECT_EQ(profile()["live"], 5);
        }
        ASSERT_TRUE(Until([&] { return Page() == "LevelSelectedPopup"; }, 5)) << Page();
        EXPECT_EQ(LevelProfile::main()->level, 3);
    }
}

TEST_F(LevelFlowTest, NextLevelQuitsAndOffersTheFollowingOne) {
    profile()["live"] = 5;
    StartLevel(1);
    ASSERT_TRUE(Until([] { return CPanel::uiAnimation() == 0; }));
    // Called in the middle of play, not after a win: level 2 is offered on its popup but not
    // started.
    session().PlayNextLevel();
    ASSERT_TRUE(Until([&] { return Page() == "LevelSelectedPopup"; }));
    EXPECT_EQ(LevelProfile::main()->level, 2);
}

TEST_F(LevelFlowTest, ALevelFromAFileIsOfferedAgainOnRetryAndHasNoNextLevel) {
    // `play --level FILE`: a level of no number, which the campaign does not hold.
    profile()["live"] = 5;
    const std::shared_ptr<LevelProfile> file =
        ReadLevelFile(std::string(CHIPFALL_TEST_DATA_DIR) + "/levels/samples/one_move.json");
    Level::LoadLevel(file);
    ASSERT_EQ(Page(), "LevelSelectedPopup");
    FieldAssistant::main()->StartLevel();
    ASSERT_TRUE(Until([&] { return session().isPlaying() && Page() == "Field"; }));
    ASSERT_TRUE(Until([] { return CPanel::uiAnimation() == 0; }));
    session().RestartLevel();
    // It used to land on the map.
    ASSERT_TRUE(Until([&] { return Page() == "LevelSelectedPopup"; })) << Page();
    // Compares the pointers, because the level has no campaign number to be recognised by. A retry
    // must offer the very profile that was loaded.
    EXPECT_EQ(LevelProfile::main(), file);

    FieldAssistant::main()->StartLevel();
    ASSERT_TRUE(Until([&] { return session().isPlaying() && Page() == "Field"; }));
    ASSERT_TRUE(Until([] { return CPanel::uiAnimation() == 0; }));
    session().PlayNextLevel();  // not level 1 of the campaign
    ASSERT_TRUE(Until([&] { return Page() == "LevelList"; })) << Page();
    // The map could show briefly before a popup opens over it, so the page is checked again after
    // 120 frames.
    world().RunFrames(120);
    EXPECT_EQ(Page(), "LevelList");
}

TEST_F(LevelFlowTest, ALevelRestartedMidwayIsNotRecordedAsWon) {
    profile()["live"] = 5;
    // Level 4 is the furthest open, so a win recorded by mistake would move this to 5.
    profile().current_level = 4;
    StartLevel(4);  // a jelly level: once its board is gone no jelly is left
    ASSERT_TRUE(Until([] { return CPanel::uiAnimation() == 0; }));
    // With a three-star score and the jelly gone with the board, the level would look won to a
    // routine still checking its goal. The 300 frames below give such a routine time to act.
    session().score = LevelProfile::main()->thirdStarScore;
    session().RestartLevel();
    ASSERT_TRUE(Until([&] { return Page() == "LevelSelectedPopup"; }));
    world().RunFrames(300);
    EXPECT_FALSE(session().levelDecided());
    EXPECT_EQ(profile().GetScore(4), 0);
    EXPECT_EQ(profile().current_level, 4);
    EXPECT_EQ(Page(), "LevelSelectedPopup");
}

}  // namespace
}  // namespace cf

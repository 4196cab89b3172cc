// The routines of a level in play: the limits, the goal checks and the outcome, and the weeds'
// growth between moves.

#include <gtest/gtest.h>

#include "chips/weed.h"
#include "play_fixture.h"

namespace cf::test {
namespace {

class RoutinesTest : public PlayTest {
  protected:
    // The first move the search offers, swiped; with `rest`, played to rest.
    bool PlayFirstMove(bool rest = true) {
        std::vector<Move> moves = session().FindMoves();
        if (moves.empty()) return false;
        const Move& m = moves.front();
        // Anything not to the right is swiped upwards. This relies on the search naming a pair
        // from its left or lower cell; a pair named the other way round would be swiped in the
        // wrong direction.
        ControlAssistant::RequestSwap(ChipAt(m.fromX, m.fromY),
                                      m.toX > m.fromX ? Side::Right : Side::Top);
        if (rest) Rest();
        return true;
    }
    // The win or lose page is up: the end routines of the level are through.
    bool Decided() { return session().levelDecided(); }
    BoardLayout RandomBoard(int moves, int firstStar, int thirdStar) {
        // Six rows of six "?" cells. The edit captures by value because it is called after this
        // function has returned, when references to its parameters would dangle.
        BoardLayout layout{.chips = std::vector<std::string>(6, "??????"),
                           .edit = [=](LevelProfile& l) {
                               l.moveCount = moves;
                               l.firstStarScore = firstStar;
                               l.secondStarScore = firstStar;
                               l.thirdStarScore = thirdStar;
                           }};
        return layout;
    }
};

TEST_F(RoutinesTest, TheOutOfMovesOfferWaitsForTheBoardToSettle) {
    // One move and a first star far out of reach, so the level must run out of moves with its
    // target unmet.
    ASSERT_TRUE(Play(RandomBoard(1, 100000, 100000)));
    Rest();
    ASSERT_TRUE(PlayFirstMove(false));
    float restHeld = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Adds up the unbroken rest and drops to zero as soon as anything moves. It is updated
            // before `wait()` is read, so it holds the length of the rest at the step in which the
            // offer appears.
            restHeld = session().CanIWait() ? restHeld + world().fixedStep : 0;
            return session().wait();
        },
        30));
    // The offer must follow a full second of rest; the small margin absorbs the rounding of many
    // added time steps.
    EXPECT_GT(restHeld, 1.0f - 1e-3f) << "offered while the board still moved";
    EXPECT_TRUE(sounds().Played("NoMoreMoves"));
    // Declined: the level is lost.
    session().Continue();
    ASSERT_TRUE(RunUntil([&] { return Decided(); }, 30));
    EXPECT_FALSE(session().reachedTheTarget());
    EXPECT_TRUE(sounds().Played("YouLose"));
}

TEST_F(RoutinesTest, AScoreLevelPlaysPastTheFirstStarToTheEndOfItsMoves) {
    // A single point earns the first star, while the third stays out of reach, so the first move
    // meets the target with one move still to play.
    ASSERT_TRUE(Play(RandomBoard(2, 1, 100000)));
    Rest();
    ASSERT_TRUE(PlayFirstMove());
    Rest();
    // Gives the end routines time to run, so a level that wrongly ended at the first star would be
    // caught by the checks below.
    Seconds(2);
    EXPECT_GE(session().score, 1);
    EXPECT_TRUE(session().isPlaying()) << "the first star does not end a score level";
    EXPECT_EQ(session().phase(), LevelPhase::Playing);
    ASSERT_TRUE(PlayFirstMove());
    ASSERT_TRUE(RunUntil([&] { return Decided(); }, 30));
    EXPECT_TRUE(session().reachedTheTarget());
    EXPECT_FALSE(sounds().Played("NoMoreMoves")) << "a reached target makes no offer";
    EXPECT_TRUE(sounds().Played("YouWin"));
}

TEST_F(RoutinesTest, AGoalLevelEndsAsSoonAsItsGoalIsMet) {
    // The first string is the top row. Swiping the red at (2, 1) down swaps it with the green at
    // (2, 0) and turns the bottom row "RRGR" into four reds, exactly the number the goal asks for.
    BoardLayout layout{.chips = {"GBRY", "RRGR"}, .generators = false, .edit = [](LevelProfile& l) {
                           l.target = FieldTarget::Color;
                           l.SetTargetCount(0, 4);  // four of the first colour in play
                           l.firstStarScore = 1;
                       }};
    ASSERT_TRUE(Build(layout));
    // An identity mask makes target 0 count colour 0. It is set between the build and the start of
    // the session, which is why this test does not use `Play`.
    session().colorMask = {0, 1, 2, 3, 4, 5};
    session().StartSession(FieldTarget::Color, Limitation::Moves);
    EXPECT_EQ(session().countOfEachTargetCount[0], 4);
    Rest();
    Swipe(2, 1, Side::Bottom);
    ASSERT_TRUE(RunUntil([&] { return Decided(); }, 30));
    EXPECT_TRUE(session().reachedTheTarget());
    EXPECT_EQ(session().movesCount, 0) << "the 29 moves left became bombs";
}

TEST_F(RoutinesTest, EachGoalIsWonWhenItsPredicateHolds) {
    struct Case {
        const char* name;
        FieldTarget target;
        std::vector<std::string> chips, blocks, jelly;
        bool swap;
    };
    // In the first two cases the swipe lines up four reds in the bottom row: next to the block at
    // (1, 1), or on top of the four jellies. The sugar drop needs no swipe, as it stands above an
    // empty cell.
    const std::vector<Case> cases = {
        {"blocks", FieldTarget::Block, {"G.RY", "RRGR"}, {"0100", "0000"}, {}, true},
        {"jelly", FieldTarget::Jelly, {"GBRY", "RRGR"}, {}, {"0000", "1111"}, true},
        {"sugar", FieldTarget::SugarDrop, {"D", "."}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardLayout layout{.chips = c.chips,
                           .blocks = c.blocks,
                           .jelly = c.jelly,
                           .generators = false,
                           .edit = [&c](LevelProfile& l) {
                               l.target = c.target;
                               // With no score to reach, the goal alone decides when the level is
                               // won.
                               l.firstStarScore = 0;
                               l.targetSugarDropsCount = 1;
                               if (c.target == FieldTarget::SugarDrop) l.SetSugarDrop(0, 1, true);
                           }};
        ASSERT_TRUE(Play(layout));
        Rest();
        EXPECT_EQ(session().phase(), LevelPhase::Playing);
        if (c.swap) Swipe(2, 1, Side::Bottom);
        ASSERT_TRUE(RunUntil([&] { return Decided(); }, 30));
        EXPECT_TRUE(session().reachedTheTarget());
        if (c.target == FieldTarget::Jelly) {
            // One for each "1" in the jelly row "1111".
            EXPECT_EQ(session().jellyCountTotal, 4);
        }
        if (c.target == FieldTarget::Block) {
            EXPECT_EQ(session().blockCountTotal, 1);
        }
        if (c.target == FieldTarget::SugarDrop) {
            EXPECT_EQ(session().targetSugarDropsCount, 1);
        }
    }
}

TEST_F(RoutinesTest, TheClockStandsStillWhileTheGameIsFrozen) {
    BoardLayout layout{.chips = {"GBR", "RGB"}, .generators = false, .edit = [](LevelProfile& l) {
                           l.limitation = Limitation::Time;
                           l.duration = 7;
                           // Keeps the target unmet, so running out of time leads to the wait for
                           // the player's answer and not to a win.
                           l.firstStarScore = 100000;
                       }};
    ASSERT_TRUE(Play(layout));
    Seconds(2.5f);
    const float left = session().timeLeft;
    // Three one-second ticks take 7 down to 4 within two and a half seconds, so the first tick
    // comes early and does not wait a full second.
    EXPECT_EQ(left, 4);
    Time::SetTimeScale(0);
    // Frames go on while the time scale is 0, which shows that the clock follows scaled time and
    // not the number of frames.
    Frames(300);
    EXPECT_EQ(session().timeLeft, left);
    // Without this the clock would stay at 4 and the wait below would never come.
    Time::SetTimeScale(1);
    ASSERT_TRUE(RunUntil([&] { return session().wait(); }, 30));
    EXPECT_EQ(session().timeLeft, 0);
    // Every tick from five seconds left down to zero warns.
    EXPECT_EQ(sounds().Count("TimeWarrning"), 6);
}

TEST_F(RoutinesTest, ExtraMovesNeedTheItemAndAPlayingSession) {
    ASSERT_TRUE(Play(RandomBoard(1, 100000, 100000)));
    session().AddExtraMoves();  // no profile, so no item: nothing
    EXPECT_EQ(session().movesCount, 1);
}

class WeedTest : public RoutinesTest {
  protected:
    int Weeds() { return static_cast<int>(Weed::all().size()); }
};

TEST_F(WeedTest, AWeedGrowsOnePerMoveWithoutAWeedHit) {
    BoardLayout layout{.chips = {".GBYP", "GBRYB", "RRGRP"},
                       .blocks = {"W0000", "00000", "00000"},
                       .generators = false};
    ASSERT_TRUE(Play(layout));
    Seconds(1.5f);
    // The weed has had time to grow but no move has been made, so there must still be just one.
    ASSERT_EQ(Weeds(), 1);
    // The red at (2, 1) completes "RRRR" at y 0. The weed stands at (0, 2), with a whole row
    // between, so the line does not touch it.
    Swipe(2, 1, Side::Bottom);  // the bottom row, away from the weed
    Seconds(1);
    EXPECT_EQ(Weeds(), 2);
    // The growth that was due has been used up, which is why the further three seconds add
    // nothing.
    EXPECT_EQ(Weed::seed(), 0);
    Seconds(3);
    EXPECT_EQ(Weeds(), 2) << "a board at rest grows nothing";
}

TEST_F(WeedTest, AMoveThatHitsAWeedGrowsNone) {
    BoardLayout layout{.chips = {".BRYP", "GGBRB", "BPGOP"},
                       .blocks = {"W0000", "00000", "00000"},
                       .generators = false};
    ASSERT_TRUE(Play(layout));
    Seconds(1.5f);
    // The green from (2, 0) moves up and completes the row at y 1. Its chip at (0, 1) is directly
    // below the weed at (0, 2), so the match hits it.
    Swipe(2, 1, Side::Bottom);  // GGG under the weed
    Seconds(1);
    // Zero means both that the weed hit is gone and that none grew in its place. The weeds' own
    // list and the world's count are both checked, since an object could leave one and stay in the
    // other.
    EXPECT_EQ(Weeds(), 0);
    EXPECT_EQ(world().Count<Weed>(), 0u);
}

}  // namespace
}  // namespace cf::test

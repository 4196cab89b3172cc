// Hints and shuffles of a resting board.

#include <gtest/gtest.h>

#include "platform/animation.h"
#include "session/play_fixture.h"

namespace cf::test {
namespace {

class ShuffleHintsTest : public PlayTest {
  protected:
    // One move (the green at (2, 1) up makes a red line), no match.
    bool PlayOneMove() {
        // Moving the green up swaps it with the red of the top row, which turns the middle row
        // RRGB into RRRB.
        BoardLayout layout{
            .chips = {"GBRY", "RRGB", "BYBG"}, .generators = false, .edit = [](LevelProfile& l) {
                // The star scores are set far beyond what these few chips can earn, so the score
                // goal stays out of the way.
                l.firstStarScore = l.thirdStarScore = 1000000;
            }};
        if (!Play(layout)) return false;
        session().EventCounter();  // a board event to look at
        return true;
    }
    // Slots without a chip and chips without an animation are skipped, so this counts only chips
    // that are really flashing.
    int Flashing() {
        int n = 0;
        for (Slot* s : Slot::all().Slots())
            if (Chip* c = s->GetChip(); c && c->anim && c->anim->IsPlaying("Flashing")) ++n;
        return n;
    }
};

TEST_F(ShuffleHintsTest, ABoardWithAMoveNeverShufflesByItself) {
    ASSERT_TRUE(PlayOneMove());
    const auto rows = Rows();
    // A shuffle raises eventCount, as the forced one below shows, so an unchanged count rules out
    // a silent shuffle too.
    const int events = session().eventCount;
    Seconds(30);
    EXPECT_FALSE(sounds().Played("Shuffle"));
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(session().eventCount, events);
}

TEST_F(ShuffleHintsTest, AForcedShuffleRearrangesAtLeastOnceEvenWithTheGameFrozen) {
    ASSERT_TRUE(PlayOneMove());
    const int events = session().eventCount;
    // With scaled time stopped, the shuffle can only finish if its waits do not depend on the time
    // scale.
    Time::SetTimeScale(0);
    RoutineHandle h = session().StartRoutine(session().Shuffle(true));
    // Play is already suspended when StartRoutine returns, before another frame has run.
    EXPECT_FALSE(session().isPlaying());
    ASSERT_TRUE(RunUntil([&] { return h.done(); }, 5));
    Time::SetTimeScale(1);
    EXPECT_GT(session().eventCount, events);
    EXPECT_TRUE(sounds().Played("Shuffle"));
    EXPECT_TRUE(session().isPlaying());
    EXPECT_EQ(Slot::folder()->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(Slot::folder()->localRotation(), 0);
    // A shuffled board has to offer a move but hold no finished match.
    EXPECT_FALSE(session().FindMoves().empty());
    EXPECT_TRUE(session().FindSolutions().empty());
}

TEST_F(ShuffleHintsTest, ABoardWithoutMovesIsShuffledUntilItHasOne) {
    BoardLayout layout{
        .chips = {"RGBY", "YRGB", "BYRG"}, .generators = false, .edit = [](LevelProfile& l) {
            l.firstStarScore = l.thirdStarScore = 1000000;
        }};
    ASSERT_TRUE(Play(layout));
    ASSERT_TRUE(session().FindMoves().empty());
    session().EventCounter();
    ASSERT_TRUE(RunUntil([&] { return sounds().Played("Shuffle"); }, 5));
    Rest();
    EXPECT_FALSE(session().FindMoves().empty());
    EXPECT_TRUE(session().FindSolutions().empty());
}

TEST_F(ShuffleHintsTest, ABoardThatCannotHaveAMoveIsLostAfterItsAttempts) {
    // Three different colours in a single row cannot match in any order, and without generators no
    // other chips arrive.
    BoardLayout layout{.chips = {"RGB"}, .generators = false};
    ASSERT_TRUE(Play(layout));
    session().EventCounter();
    // A Ref turns false once its object is destroyed, which lets the test watch the board go.
    Ref<SceneObject> board = Slot::folder();
    float shrunk = 1;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The scale is sampled on each poll while the board exists, so the last value survives
            // its removal.
            if (board) shrunk = board->localScale().x;
            return sounds().Played("YouLose");
        },
        10));
    EXPECT_FALSE(session().isPlaying());
    EXPECT_FALSE(sounds().Played("Shuffle"));
    EXPECT_NEAR(shrunk, 0.6f, 1e-4f) << "the board is taken away shrunk";
    Frames(1);
    EXPECT_FALSE(board) << "and removed, as any lost level's";
    EXPECT_TRUE(session().levelDecided());
}

TEST_F(ShuffleHintsTest, EachBoardStateIsHintedOnce) {
    ASSERT_TRUE(PlayOneMove());
    Seconds(4);
    EXPECT_EQ(Flashing(), 0) << "not before five seconds of rest";
    Seconds(3);
    EXPECT_EQ(Flashing(), 3) << "the three chips of the red line";
    // Each hint starts one flash routine per chip; a second hint would start more.
    const size_t routines = world().liveRoutineCount();
    Seconds(20);
    EXPECT_EQ(world().liveRoutineCount(), routines) << "no second hint for the same board";
    EXPECT_EQ(Flashing(), 3) << "the flash goes on until the next event";
    // The event ends the running flash and makes the board eligible for a hint again.
    session().EventCounter();
    Seconds(1);
    EXPECT_EQ(Flashing(), 0);
    Seconds(11);
    EXPECT_EQ(Flashing(), 3) << "a new event, a new hint";
}

}  // namespace
}  // namespace cf::test

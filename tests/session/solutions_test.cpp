// Solutions: claiming among overlapping reports, score, powerups where the last-moved chip
// stands, and the hits on blockers and jelly beside and under the matched chips.

#include <gtest/gtest.h>

#include <functional>

#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot_gravity.h"
#include "chips/block.h"
#include "chips/branch.h"
#include "chips/jelly.h"
#include "play_fixture.h"

namespace cf::test {
namespace {

class SolutionsTest : public PlayTest {
  protected:
    // One pass of the match driver, by hand; nothing falls afterwards.
    void MatchNow() {
        session().EnterPhase(LevelPhase::Playing);
        session().MatchSolutions(session().FindSolutions());
        session().EnterPhase(LevelPhase::Idle);
    }
    int CountType(const std::string& type) {
        int n = 0;
        for (Chip* c : world().FindAll<Chip>())
            if (c->chipType == type && !c->destroying) ++n;
        return n;
    }
};

TEST_F(SolutionsTest, AnLShapeIsClaimedOnceAndLeavesOneBombWhereTheLastMovedChipIs) {
    BoardLayout layout{
        .chips = {"RGB", "RBG", "RRR"},  // the L: column 0 and the bottom row
        .generators = false,
    };
    ASSERT_TRUE(Build(layout));
    ChipAt(2, 0)->movementID = 7;  // moved last
    const int events = session().eventCount;
    MatchNow();
    EXPECT_EQ(session().eventCount, events + 1) << "one solution survives the claiming";
    EXPECT_EQ(session().score, 40);  // five chips at 8 points
    Frames(30);
    EXPECT_EQ(Rows(), (std::vector<std::string>{".GB", ".BG", "..a"}));
}

TEST_F(SolutionsTest, ScorePerChipGrowsWithTheLine) {
    struct Case {
        std::string row;
        int score;
        char left;  // what the line leaves where its last-moved chip stood
    };
    for (const Case& c : {Case{"RRRG", 9, '.'}, Case{"RRRR", 20, 'v'}, Case{"RRRRR", 40, 'c'}}) {
        BoardLayout layout{.chips = {c.row}, .generators = false};
        ASSERT_TRUE(Build(layout));
        ChipAt(0, 0)->movementID = 3;
        session().score = 0;
        MatchNow();
        EXPECT_EQ(session().score, c.score) << c.row;
        Frames(30);
        EXPECT_EQ(Rows()[0][0], c.left) << c.row;
    }
}

TEST_F(SolutionsTest, ABlockNextToSeveralMatchedChipsLosesOneLayerPerEvent) {
    BoardLayout layout{.chips = {"...", "RRR"}, .blocks = {"030", "000"}, .generators = false};
    ASSERT_TRUE(Build(layout));
    auto* block = dynamic_cast<Block*>(SlotAt(1, 1)->block.get());
    ASSERT_NE(block, nullptr);
    MatchNow();
    EXPECT_EQ(block->level, 2);
    EXPECT_EQ(field().field->blocks(1, 1), 2);
}

TEST_F(SolutionsTest, JellyUnderMatchedChipsTakesEveryHit) {
    BoardLayout layout{.chips = {"RRR"}, .jelly = {"212"}, .generators = false};
    ASSERT_TRUE(Build(layout));
    MatchNow();
    EXPECT_EQ(SlotAt(0, 0)->jelly->level, 1);
    EXPECT_EQ(SlotAt(2, 0)->jelly->level, 1);
    EXPECT_TRUE(SlotAt(1, 0)->jelly->destroying);
    // Two hits in one event take both layers.
    field().JellyCrush(0, 0);
    EXPECT_TRUE(SlotAt(0, 0)->jelly->destroying);
}

TEST_F(SolutionsTest, ABranchInAMatchBreaksAndItsChipStays) {
    BoardLayout layout{.chips = {"G..", "RRR"}, .blocks = {"000", "B00"}, .generators = false};
    ASSERT_TRUE(Build(layout));
    Chip* held = ChipAt(0, 0);
    ASSERT_TRUE(SlotAt(0, 0)->block);
    MatchNow();
    Frames(30);
    EXPECT_FALSE(SlotAt(0, 0)->block);
    EXPECT_EQ(ChipAt(0, 0), held);
    EXPECT_FALSE(held->destroying);
    // Its slot lets chips through again.
    EXPECT_TRUE(SlotAt(0, 0)->gravity);
    EXPECT_TRUE(SlotAt(0, 0)->slotGravity->isActiveAndEnabled());
}

TEST_F(SolutionsTest, AChipThatStoppedBeingMatchableEndsItsSolutionsPass) {
    BoardLayout layout{.chips = {"RRRR"}, .generators = false};
    ASSERT_TRUE(Build(layout));
    session().EnterPhase(LevelPhase::Playing);
    std::vector<Solution> found = session().FindSolutions();
    ASSERT_FALSE(found.empty());
    // Keep only the report from the left end; its third chip is gone before the pass.
    Solution s = found.front();
    ASSERT_EQ(s.count, 4);
    s.chips[2]->destroying = true;
    session().MatchSolutions({s});
    EXPECT_TRUE(s.chips[0]->destroying);
    EXPECT_TRUE(s.chips[1]->destroying);
    EXPECT_EQ(session().score, 10);  // two chips at 5 points
    EXPECT_FALSE(s.chips[3]->destroying);
}

TEST_F(SolutionsTest, WithoutSquareMatchesNoLadybirdIsMade) {
    for (bool squares : {true, false}) {
        BoardLayout layout{.chips = {"RRG", "RRB"}, .generators = false};
        ASSERT_TRUE(Build(layout));
        session().squareCombination = squares;
        MatchNow();
        Frames(30);
        EXPECT_EQ(CountType("Ladybird"), squares ? 1 : 0);
    }
}

TEST_F(SolutionsTest, ARestingBoardChangedInPlaceIsLookedAtAgain) {
    // Passes over a resting board that has not changed are answered from the last one; every
    // change of what a match reads must be seen by the next pass.
    struct Case {
        const char* what;
        std::vector<std::string> chips;
        std::function<void()> before, change;
    };
    const std::vector<Case> cases = {
        {"a colour changed in place", {"RRB", "GBG"}, [] {}, [&] { ChipAt(2, 1)->id = 0; }},
        {"a chip put in", {"RRB", "GBG"}, [] {}, [&] { Put(2, 1, 'R'); }},
        {"a chip matchable again",
         {"RRR", "GBG"},
         [&] { ChipAt(0, 1)->destroying = true; },
         [&] { ChipAt(0, 1)->destroying = false; }},
        {"squares allowed again",
         {"RRB", "RRG"},
         [&] { session().squareCombination = false; },
         [&] { session().squareCombination = true; }},
    };
    for (const Case& c : cases) {
        BoardLayout layout{.chips = c.chips, .generators = false};
        ASSERT_TRUE(Build(layout)) << c.what;
        ASSERT_EQ(session().gravity, 0) << c.what;
        c.before();
        EXPECT_TRUE(session().FindSolutions().empty()) << c.what;
        EXPECT_TRUE(session().FindSolutions().empty()) << c.what << ", looked at again";
        c.change();
        EXPECT_FALSE(session().FindSolutions().empty()) << c.what;
    }
}

}  // namespace
}  // namespace cf::test

/*
 * Asks single chips which line or square they belong to and checks the answer. Each test builds a
 * small board from rows of letters, the top row first, while y counts up from the bottom. Line and
 * Square then call MatchAnaliz and MatchSquareAnaliz on the chip at a cell, and an empty result
 * means no match. The answer depends on the cell asked: chips of one shape can report different
 * parts of it.
 */
#include <gtest/gtest.h>

#include "board/slot.h"
#include "chips/chip.h"
#include "session/session_assistant.h"
#include "support/board_fixture.h"

namespace cf {
namespace {

using test::BoardLayout;

class MatchTest : public test::BoardTest {
  protected:
    // Neither this nor Square checks for a missing slot or chip, so a test has to name a cell that
    // holds a chip and not a hole.
    std::optional<Solution> Line(int x, int y) { return SlotAt(x, y)->slotForChip->MatchAnaliz(); }
    std::optional<Solution> Square(int x, int y) {
        return SlotAt(x, y)->slotForChip->MatchSquareAnaliz();
    }
    // The cells of a solution's chips, in order, as "x,y".
    std::vector<std::string> Cells(const Solution& s) {
        std::vector<std::string> out;
        for (const auto& c : s.chips) {
            Slot* slot = c->slot();
            out.push_back(std::to_string(slot->x) + "," + std::to_string(slot->y));
        }
        return out;
    }
};

TEST_F(MatchTest, WallsDoNotBreakALineButHolesDo) {
    BoardLayout layout{.chips = {"RRRG", "R#RR"},
                       .edit = [](LevelProfile& p) { p.SetWallV(0, 0, true); }};
    // Level rows count from the top, so the wall at (0, 0) stands between the first two reds of
    // the upper row, which is y 1 on the board.
    ASSERT_TRUE(Build(layout));
    auto top = Line(1, 1);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->count, 3);
    EXPECT_TRUE(top->h);
    EXPECT_FALSE(Line(2, 0));  // R # R R: two only
    EXPECT_FALSE(Line(0, 0));
}

TEST_F(MatchTest, ARowOfFiveFromTheMiddleListsRightThenLeftNearestFirst) {
    ASSERT_TRUE(Build({"RRRRR"}));
    auto s = Line(2, 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count, 5);
    EXPECT_TRUE(s->h);
    EXPECT_FALSE(s->v);
    EXPECT_FALSE(s->q);
    EXPECT_EQ(s->id, 0);
    EXPECT_EQ(s->x, 2);
    EXPECT_EQ(Cells(*s), (std::vector<std::string>{"2,0", "3,0", "4,0", "1,0", "0,0"}));
    EXPECT_EQ(s->potential, 10);  // a plain chip on a score level is worth 1 + 1
}

TEST_F(MatchTest, AnLOfFiveIsOneSolutionAtItsCorner) {
    ASSERT_TRUE(Build({"RRRG", "RGBY", "RBYG"}));
    auto corner = Line(0, 2);
    ASSERT_TRUE(corner);
    // Three in the row and three in the column share the corner, which counts once: 3 + 3 - 1 = 5.
    // Asked from the end of an arm, only that arm's three are found.
    EXPECT_EQ(corner->count, 5);
    EXPECT_TRUE(corner->h && corner->v);
    EXPECT_EQ(Cells(*corner), (std::vector<std::string>{"0,2", "1,2", "2,2", "0,1", "0,0"}));
    auto armEnd = Line(2, 2);
    ASSERT_TRUE(armEnd);
    EXPECT_EQ(armEnd->count, 3);
    EXPECT_TRUE(armEnd->h);
    EXPECT_FALSE(armEnd->v);
    auto otherEnd = Line(0, 0);
    ASSERT_TRUE(otherEnd);
    EXPECT_EQ(otherEnd->count, 3);
    EXPECT_TRUE(otherEnd->v);
    EXPECT_FALSE(otherEnd->h);
    EXPECT_FALSE(Line(1, 1));  // one neighbour on each axis is no match
}

TEST_F(MatchTest, AWildChipTakesTheColourThatMatchesAndKeepsItsId) {
    ASSERT_TRUE(Build({"GBY", "R*R", "YGB"}));
    Chip* wild = ChipAt(1, 1);
    auto s = Line(1, 1);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->id, 0);
    EXPECT_EQ(s->count, 3);
    // Looking for a match must not recolour the chip: the solution carries the colour, 0, while
    // the chip stays wild.
    EXPECT_EQ(wild->id, Chip::wildId);
    // The red chips report the line with the wild chip in it.
    auto fromRed = Line(0, 1);
    ASSERT_TRUE(fromRed);
    EXPECT_EQ(fromRed->id, 0);
    // The chip asked comes first and its right neighbour second, so the wild chip is at index 1.
    EXPECT_EQ(fromRed->chips[1].get(), wild);
}

TEST_F(MatchTest, SquaresFindTwoByTwoBlocks) {
    ASSERT_TRUE(Build({"RRG", "RRG", "RRB"}));
    auto corner = Square(0, 2);
    ASSERT_TRUE(corner);
    EXPECT_TRUE(corner->q);
    EXPECT_EQ(corner->count, 4);
    auto middle = Square(0, 1);  // two blocks sharing two cells
    ASSERT_TRUE(middle);
    // The upper and the lower block both contain the middle row: 4 + 4 - 2 = 6 chips.
    EXPECT_EQ(middle->count, 6);
    EXPECT_FALSE(Square(2, 2));
}

TEST_F(MatchTest, SquaresCanBeSwitchedOffAlsoForWildChips) {
    ASSERT_TRUE(Build({"RRB", "R*G", "GYP"}));
    // The wild chip is the fourth cell of this square. Finding it first shows that the later
    // misses come from the switch and not from the board.
    ASSERT_TRUE(Square(0, 2));
    session().squareCombination = false;
    EXPECT_FALSE(Square(0, 2));
    EXPECT_FALSE(Square(1, 1));
    EXPECT_FALSE(Line(1, 1));  // the wild chip makes no line either
}

TEST_F(MatchTest, ATravellingChipNeitherStartsNorContinuesAMatch) {
    ASSERT_TRUE(Build({"RRRR"}));
    Chip* moving = ChipAt(1, 0);
    // The moving chip splits the row into one red on its left and two on its right, both too
    // short. Once the flags are cleared the same row gives four, so the flags alone made the
    // difference.
    moving->move = true;
    moving->SetGravity(true);  // something moves on the board
    EXPECT_FALSE(Line(1, 0));
    auto s = Line(2, 0);  // 2 and 3 alone
    EXPECT_FALSE(s);
    moving->move = false;
    moving->SetGravity(false);
    ASSERT_TRUE(Line(2, 0));
    EXPECT_EQ(Line(2, 0)->count, 4);
}

TEST_F(MatchTest, ChipsThatNeverMatchReportNothing) {
    ASSERT_TRUE(Build({"RSRR", "uRRR"}));
    EXPECT_FALSE(Line(1, 1));  // a stone
    EXPECT_FALSE(Line(0, 0));  // a colour-less powerup
    // Only two reds remain to the right of the stone. In the row below, three reds follow the
    // powerup and do match.
    auto s = Line(2, 1);
    EXPECT_FALSE(s);  // the stone splits the row
    ASSERT_TRUE(Line(1, 0));
}

}  // namespace
}  // namespace cf

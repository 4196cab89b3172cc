/*
 * Turns preset codes into starting chips on small boards and checks the result, along with reads
 * beyond the board's edge. The tests get a board from Make, edit single cells and then call
 * FirstChipGeneration, which rewrites chips in place and returns a colour mask to compare them
 * with. Edits therefore have to come before that call. One test calls NewRandomChip directly, to
 * corner a cell that has no differing colour left.
 */
#include "board/field.h"

#include <gtest/gtest.h>

#include <set>

#include "support/test_world.h"

namespace cf {
namespace {

class FieldTest : public test::WorldTest {
  protected:
    // A full board of random cells.
    Field Make(int w, int h, int colours) {
        Field f(w, h);
        f.chipCount = colours;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                f.slots(x, y) = true;
        return f;
    }
};

// The draw is random, so twenty boards are tried. A cell has at most four neighbours, which leaves
// at least two of the six colours free, hence no unavoidable repeats.
TEST_F(FieldTest, SixColoursNeverStartWithNeighboursAlike) {
    for (int start = 0; start < 20; ++start) {
        Field f = Make(9, 9, 6);
        f.FirstChipGeneration();
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                ASSERT_GE(f.chips(x, y), 0);
                ASSERT_LE(f.chips(x, y), 5);
                // Comparing only with the next column and the next row still covers each
                // neighbouring pair once.
                if (x + 1 < 9) {
                    ASSERT_NE(f.chips(x, y), f.chips(x + 1, y));
                }
                if (y + 1 < 9) {
                    ASSERT_NE(f.chips(x, y), f.chips(x, y + 1));
                }
            }
        EXPECT_EQ(f.unavoidableRepeats, 0);
    }
}

TEST_F(FieldTest, TwoColoursMakeACheckerboardOfTheFirstTwoMaskColours) {
    Field f = Make(6, 5, 2);
    auto mask = f.FirstChipGeneration();
    int a = f.chips(0, 0);
    // With two colours the corner decides the whole board: cells with an even x + y share its
    // colour, and (2, 1), with sum 3, has the other one.
    int b = a == mask[0] ? mask[1] : mask[0];
    ASSERT_TRUE(a == mask[0] || a == mask[1]);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(f.chips(x, y), (x + y) % 2 == 0 ? a : b);
}

TEST_F(FieldTest, MarkingFollowsCellsAndBlockers) {
    Field f = Make(6, 1, 6);
    f.slots(0, 0) = false;                   // a hole
    f.chips(1, 0) = -1;                      // no chip
    f.chips(2, 0) = -1, f.blocks(2, 0) = 5;  // a branch always gets one
    f.chips(3, 0) = 2, f.blocks(3, 0) = 3;   // a block takes the chip's place
    f.chips(4, 0) = 0, f.blocks(4, 0) = 4;   // so does a weed
    f.chips(5, 0) = 9;                       // a stone stays a stone
    f.FirstChipGeneration();
    EXPECT_EQ(f.chips(0, 0), -1);
    EXPECT_EQ(f.chips(1, 0), -1);
    // The colour is drawn at random, so only its lower bound is fixed; the preset -1 loses to
    // blocker code 5.
    EXPECT_GE(f.chips(2, 0), 0);
    EXPECT_EQ(f.chips(3, 0), -1);
    EXPECT_EQ(f.chips(4, 0), -1);
    EXPECT_EQ(f.chips(5, 0), 9);
}

// A preset code c ends up as mask[c - 1]: 1, 1, 4 become mask[0], mask[0], mask[3]. The equal pair
// stays equal, so presets are exempt from the rule against matching neighbours.
TEST_F(FieldTest, PresetColoursKeepTheirPatternThroughTheMask) {
    Field f = Make(3, 1, 6);
    f.chips(0, 0) = 1, f.chips(1, 0) = 1, f.chips(2, 0) = 4;
    auto mask = f.FirstChipGeneration();
    EXPECT_EQ(f.chips(0, 0), mask[0]);
    EXPECT_EQ(f.chips(1, 0), mask[0]);
    EXPECT_EQ(f.chips(2, 0), mask[3]);
}

TEST_F(FieldTest, TheMaskIsAlwaysOneCycleThroughAllSixColours) {
    std::set<std::array<int, 6>> seen;
    for (int start = 0; start < 300; ++start) {
        Field f = Make(1, 1, 6);
        auto mask = f.FirstChipGeneration();
        EXPECT_NE(mask[0], 0);
        // Following the mask from 0 has to come back to 0 after exactly six steps. A short cycle
        // such as 0, 2, 0 stops at two, and the cap on steps ends a walk that never returns.
        int k = 0, steps = 0;
        do {
            k = mask[k];
            ++steps;
        } while (k != 0 && steps <= 6);
        EXPECT_EQ(steps, 6);
        seen.insert(mask);
    }
    // Six colours allow 5! = 120 such cycles, so 50 different ones in 300 draws leaves a wide
    // margin.
    EXPECT_GT(seen.size(), 50u);  // the draw really varies
}

TEST_F(FieldTest, AColourLockedInByItsNeighboursEndsWithARepeat) {
    // Two colours, and the middle cell's neighbours already show both.
    Field f = Make(3, 3, 2);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            f.chips(x, y) = -1;
    f.slots(0, 0) = f.slots(2, 0) = f.slots(0, 2) = f.slots(2, 2) = false;
    f.chips(1, 2) = 1, f.chips(1, 0) = 2, f.chips(0, 1) = 1, f.chips(2, 1) = 2;
    f.chips(1, 1) = 0;
    f.NewRandomChip(1, 1, true);
    EXPECT_TRUE(f.chips(1, 1) == 1 || f.chips(1, 1) == 2);
    EXPECT_EQ(f.unavoidableRepeats, 1);
    EXPECT_TRUE(world().log().Contains("no colour differs"));
}

TEST_F(FieldTest, OutsideTheBoardReadsAsNoSlotAndCodeZero) {
    Field f = Make(2, 2, 6);
    EXPECT_FALSE(f.GetSlot(-1, 0));
    EXPECT_FALSE(f.GetSlot(2, 0));
    EXPECT_EQ(f.GetChip(0, 2), 0);
}

}  // namespace
}  // namespace cf

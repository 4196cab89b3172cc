// Area and line bombs: the birth check, the shapes they destroy, the blockers they hit and the
// area-bomb mix's diamond.

#include <gtest/gtest.h>

#include <cstdlib>

#include "chips/block.h"
#include "chips/cross_bomb.h"
#include "chips/jelly.h"
#include "chips/powerup_fixture.h"

namespace cf::test {
namespace {

class LineBombsTest : public PowerupTest {};

TEST_F(LineBombsTest, ABombMadeInThisEventIgnoresDestructionUntilTheNextOne) {
    ASSERT_TRUE(Quiet({"GBYG", "RGBY"}));
    session().EventCounter();
    Ref<Chip> bomb = Put(1, 0, 'a');  // made now, as a solution makes its powerup
    bomb->DestroyChip();
    EXPECT_FALSE(bomb->destroying) << "the birth check refused it";
    Seconds(1);
    ASSERT_TRUE(bomb);
    EXPECT_EQ(ChipAt(1, 0), bomb.get());

    Fire(1, 0);
    Settle();
    EXPECT_FALSE(bomb);
    EXPECT_TRUE(sounds().Played("BombCrush"));
}

TEST_F(LineBombsTest, ARowBombDestroysItsRowHitsEachBlockOnceAndDropsItsOtherArms) {
    BoardLayout layout{.chips = {"GBYGBR", ".RGhB.", "BYGRGB"},
                       .blocks = {"000000", "200002", "000000"},
                       .generators = false};
    ASSERT_TRUE(Quiet(layout));
    SceneObject* bomb = &ChipAt(3, 1)->gameObject();
    Ref<CrossBomb> line = bomb->GetComponent<CrossBomb>();
    ASSERT_EQ(line->sides, (std::vector<Side>{Side::Left, Side::Right}));
    const std::string bottom = Rows()[2];

    Fire(3, 1);
    ASSERT_TRUE(RunUntil([&] { return line && line->matching(); }, 2));
    Frames(1);
    ASSERT_TRUE(line);
    EXPECT_FALSE(bomb->Find("SideTop"));
    EXPECT_FALSE(bomb->Find("SideBottom"));
    EXPECT_TRUE(bomb->Find("SideLeft"));
    EXPECT_TRUE(bomb->Find("SideRight"));

    Settle();
    EXPECT_FALSE(line);
    for (int x : {0, 5}) {
        Block* b = dynamic_cast<Block*>(SlotAt(x, 1)->block.get());
        ASSERT_TRUE(b);
        EXPECT_EQ(b->level, 1) << "the block at x " << x << " takes exactly one hit";
    }
    EXPECT_EQ(Rows()[2], bottom) << "the row below is untouched";
    // The row's three chips and the bomb are gone; the row above fell into their cells (not
    // into the blocks').
    EXPECT_EQ(Rows()[0], "G....R");
    EXPECT_EQ(session().score, 3 * SessionAssistant::ScorePoints(0.3f));
}

TEST_F(LineBombsTest, ACrossBombSetOffDuringAKnockBackSettlesAndFires) {
    ASSERT_TRUE(Quiet({"GBYG", "RGBY", "YxGB"}));
    Ref<Chip> bomb = ChipAt(1, 0);
    // Pushed while it stood two cells higher, then handed down to this slot.
    bomb->impulse = {0, 5, 0};
    bomb->impulsParent = SlotAt(1, 2)->gameObject().position();
    Frames(3);
    Fire(1, 0);
    ASSERT_TRUE(RunUntil([&] { return !bomb; }, 3));
    Settle();
    EXPECT_EQ(session().gravity, 0);
}

TEST_F(LineBombsTest, AChipOnTheLineThatCannotBeDestroyedIsNeitherFrozenNorDestroyedButScored) {
    BoardLayout layout{.chips = {"GBYGB", "RDhGB", "BYGRG"},
                       .jelly = {"00000", "01000", "00000"},
                       .generators = false};
    ASSERT_TRUE(Quiet(layout));
    Ref<Chip> sugar = ChipAt(1, 1);
    Fire(2, 1);
    Settle();
    ASSERT_TRUE(sugar);
    EXPECT_TRUE(sugar->can_move);
    EXPECT_FALSE(sugar->destroying);
    EXPECT_FALSE(SlotAt(1, 1)->jelly) << "its jelly is hit";
    // The sugar drop and the three plain chips of the row are scored.
    EXPECT_EQ(session().score, 4 * SessionAssistant::ScorePoints(0.3f));
}

TEST_F(LineBombsTest, AnAreaBombInACornerDestroysTheThreeNeighboursThatExist) {
    ASSERT_TRUE(Quiet({"GBY", "RGB", "aYG"}));
    Fire(0, 0);
    Settle();
    EXPECT_EQ(EmptyCells(), 4) << "the bomb and its three neighbours";
    EXPECT_EQ(session().score, 3 * SessionAssistant::ScorePoints(0.3f));
}

TEST_F(LineBombsTest, TwoAreaBombsCrushTheDiamondOf25CellsAfterThreeEvents) {
    BoardLayout layout{.chips = std::vector<std::string>(9, "SSSSSSSSS"), .generators = false};
    layout.chips[4] = "SSSSaaSSS";  // row 4 from the top is y = 4
    layout.jelly = std::vector<std::string>(9, "111111111");
    ASSERT_TRUE(Quiet(layout));
    Ref<Chip> target = ChipAt(4, 4);
    const int events = session().eventCount;
    ControlAssistant::RequestSwap(ChipAt(5, 4), Side::Left);
    ASSERT_TRUE(RunUntil([&] { return !target; }, 5));
    EXPECT_EQ(session().eventCount, events + 3);
    int left = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            Jelly* j = SlotAt(x, y)->jelly.get();
            const bool hit = std::abs(x - 4) + std::abs(y - 4) <= 3;
            EXPECT_EQ(!j || j->destroying, hit) << "cell " << x << "," << y;
            if (j && !j->destroying) ++left;
        }
    EXPECT_EQ(left, 81 - 25);
}

}  // namespace
}  // namespace cf::test

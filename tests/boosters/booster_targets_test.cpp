// Which cells each booster takes: the spoon any but a sugar drop's, the finger only a plain chip
// of a colour, the hand only a pair the swap itself would make.

#include <gtest/gtest.h>

#include <string>

#include "boosters/booster_cut.h"
#include "boosters/booster_finger.h"
#include "boosters/booster_switch.h"
#include "session/play_fixture.h"

namespace cf::test {
namespace {

class BoosterTargets : public PlayTest {};

TEST_F(BoosterTargets, EachBoosterTakesItsCellsAndSaysWhyNot) {
    BoardLayout layout{
        // Top row first: a sugar drop, a stone, a wild chip, an area bomb; plain chips below, one
        // under a block, and an empty cell.
        .chips = {"DS*a", "RGB.", "GBRY"},
        .blocks = {"0000", "0100", "0000"},
        .generators = false,
    };
    ASSERT_TRUE(Play(layout));

    // Each cell as 1 (taken) or 0, row by row from the top.
    std::string cut, finger;
    for (int y = 2; y >= 0; --y) {
        for (int x = 0; x < 4; ++x) {
            cut += BoosterCut::Accepts(*SlotAt(x, y)) ? '1' : '0';
            finger += BoosterFinger::Accepts(*SlotAt(x, y)) ? '1' : '0';
        }
        if (y > 0) cut += ' ', finger += ' ';
    }
    EXPECT_EQ(cut, "0111 1111 1111");
    EXPECT_EQ(finger, "0000 1110 1111") << "the chip under the block is a plain chip";

    std::string why;
    EXPECT_TRUE(BoosterSwitch::CanSwitch(ChipAt(0, 0), Side::Right, &why));
    EXPECT_FALSE(BoosterSwitch::CanSwitch(ChipAt(0, 1), Side::Right, &why));
    EXPECT_EQ(why, "a blocker holds one of the two chips");
    EXPECT_FALSE(BoosterSwitch::CanSwitch(ChipAt(2, 1), Side::Right, &why));
    EXPECT_EQ(why, "no chip to switch with");
    EXPECT_FALSE(BoosterSwitch::CanSwitch(ChipAt(3, 0), Side::Right, &why));
    EXPECT_EQ(why, "no cell to switch with that way");
    session().movesCount = 0;
    EXPECT_FALSE(BoosterSwitch::CanSwitch(ChipAt(0, 0), Side::Right, &why)) << "moves spent";
}

}  // namespace
}  // namespace cf::test

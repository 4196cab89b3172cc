/*
 * Builds small boards from strings and checks how slots are looked up, linked, fed by gravity,
 * shaded and scored, and how a chip changes cells. Every test calls Build first, because the
 * lookups and the field and session state it reads belong to the board just built. Strings run
 * from the top row down, while slot coordinates count y up from the bottom, so in {"R#G", "BYP"}
 * the B is at 0,0 and the hole at 1,1.
 */
#include "board/slot.h"

#include <gtest/gtest.h>

#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot_gravity.h"
#include "board/utils.h"
#include "chips/chip.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "support/board_fixture.h"

namespace cf {
namespace {

using test::BoardLayout;

class SlotTest : public test::BoardTest {};

TEST_F(SlotTest, LookupFindsOnlyRegisteredCells) {
    ASSERT_TRUE(Build({"R#G", "BYP"}));
    EXPECT_EQ(Slot::GetSlot(-1, 0), nullptr);
    EXPECT_EQ(Slot::GetSlot(3, 0), nullptr);
    EXPECT_EQ(Slot::GetSlot(1, 1), nullptr);  // a hole
    EXPECT_EQ(Slot::all().Find("2_1"), SlotAt(2, 1));
    EXPECT_EQ(Slot::all().Find("2_1x"), nullptr);
    // The top-right neighbour of 0,0 would be 1,1, the hole, so a diagonal lookup ends in null
    // just as one off the board does.
    EXPECT_EQ(Slot::FindNearSlot(0, 0, Side::TopRight), nullptr);
    EXPECT_EQ(Slot::FindNearSlot(0, 0, Side::Right), SlotAt(1, 0));
    // Registered column by column, from the bottom.
    std::vector<std::string> keys;
    for (Slot* s : Slot::all().Slots())
        keys.push_back(s->key());
    // Column 1 gives only 1_0, since its upper cell is the hole.
    EXPECT_EQ(keys, (std::vector<std::string>{"0_0", "0_1", "1_0", "2_0", "2_1"}));
}

TEST_F(SlotTest, ACornerSlotLinksOnlyIntoTheBoard) {
    ASSERT_TRUE(Build({"???", "???", "???"}));
    Slot* s = SlotAt(0, 0);
    for (Side side :
         {Side::Bottom, Side::Left, Side::BottomLeft, Side::TopLeft, Side::BottomRight, Side::Null})
        EXPECT_EQ((*s)[side], nullptr) << SideName(side);
    EXPECT_EQ((*s)[Side::Top], SlotAt(0, 1));
    EXPECT_EQ((*s)[Side::Right], SlotAt(1, 0));
    EXPECT_EQ((*s)[Side::TopRight], SlotAt(1, 1));
    // Links are symmetric.
    for (Slot* a : Slot::all().Slots())
        for (Side side : Utils::allSides) {
            Slot* b = (*a)[side];
            if (b) {
                EXPECT_EQ((*b)[Utils::MirrorSide(side)], a);
            }
        }
}

TEST_F(SlotTest, WallsCutStraightLinksAndDiagonalsOnlyAtClosedCorners) {
    ASSERT_TRUE(Build({"?????", "?????", "?????", "?????", "?????"}));
    Slot* s = SlotAt(2, 3);
    Slot* right = SlotAt(3, 3);
    s->SetWall(Side::Right);
    right->SetWall(Side::Left);
    EXPECT_EQ((*s)[Side::Right], nullptr);
    EXPECT_EQ((*right)[Side::Left], nullptr);
    EXPECT_EQ((*s)[Side::TopRight], SlotAt(3, 4));  // one wall leaves the corner open
    // Only the lower slot is told of this wall, yet the slot above must lose its link down as
    // well.
    s->SetWall(Side::Top);
    EXPECT_EQ((*s)[Side::Top], nullptr);
    EXPECT_EQ((*SlotAt(2, 4))[Side::Bottom], nullptr);
    EXPECT_EQ((*s)[Side::TopRight], nullptr);  // both sides of that corner are walled
    EXPECT_EQ((*SlotAt(3, 4))[Side::BottomLeft], nullptr);
    // The left side of this slot has no wall, so its top-left corner is still open although the
    // top is shut.
    EXPECT_EQ((*s)[Side::TopLeft], SlotAt(1, 4));
    EXPECT_EQ((*s)[Side::BottomRight], SlotAt(3, 2));
}

TEST_F(SlotTest, SettingUpTheSameSlotsTwiceIsAnError) {
    ASSERT_TRUE(Build({"??"}));
    EXPECT_THROW(Slot::Initialize(), GameError);
}

TEST_F(SlotTest, MovingAChipClearsItsOldCellButKeepsThePowerupEntry) {
    ASSERT_TRUE(Build({"R.", "??"}));
    Slot* a = SlotAt(0, 1);
    Slot* b = SlotAt(1, 1);
    Chip* c = a->GetChip();
    Field& f = *field().field;
    // Written straight into the field, not through the chip, so the checks can tell an entry left
    // in place from one cleared or carried along.
    f.powerUps(0, 1) = 7;
    b->SetChip(c);
    EXPECT_EQ(a->GetChip(), nullptr);
    EXPECT_EQ(b->GetChip(), c);
    EXPECT_EQ(c->parentSlot.get(), b->slotForChip.get());
    EXPECT_EQ(c->gameObject().parent(), &b->gameObject());
    EXPECT_EQ(f.chips(0, 1), -1);
    EXPECT_EQ(f.powerUps(0, 1), 7);
    // The new cell takes the R chip's 0, while -1 marks the cell it left.
    EXPECT_EQ(f.chips(1, 1), 0);
    EXPECT_EQ(f.powerUps(1, 1), 0);
    b->SetChip(c);  // into its own holder again: nothing changes
    EXPECT_EQ(b->GetChip(), c);
    EXPECT_EQ(f.chips(0, 1), -1);
}

TEST_F(SlotTest, AChipPushedOutOfItsHolderDestroysItself) {
    ASSERT_TRUE(Build({"RG"}));
    Chip* d = ChipAt(1, 0);
    // The raw pointer d may be used only while the chip exists; after the long wait the Ref is
    // asked instead, as it turns false once the chip is gone.
    Ref<Chip> displaced(d);
    SlotAt(1, 0)->slotForChip->SetChip(ChipAt(0, 0));
    EXPECT_FALSE(d->parentSlot);
    EXPECT_TRUE(displaced);  // still in the scene...
    Frames(1);
    EXPECT_TRUE(d->destroying);  // ...until its next update
    Seconds(1);
    EXPECT_FALSE(displaced);
}

TEST_F(SlotTest, GravityFeedsFallingDirections) {
    BoardLayout layout{
        .chips = {"??"},
        .edit = [](LevelProfile& p) { p.SetGravity(0, 0, 3); },  // the left cell falls right
    };
    ASSERT_TRUE(Build(layout));
    EXPECT_EQ(SlotAt(0, 0)->slotGravity->gravityDirection, Side::Right);
    // fallingDirection names the side chips arrive from, the opposite view of gravityDirection:
    // the left cell pushes right, so the right cell is fed from its left.
    EXPECT_EQ(SlotAt(1, 0)->slotGravity->fallingDirection, Side::Left);
    EXPECT_EQ(SlotAt(0, 0)->slotGravity->fallingDirection, Side::Null);  // nothing feeds it
}

TEST_F(SlotTest, ShadowsLieBelowBlockersAndWalls) {
    BoardLayout layout{
        .chips = {"???", "???", "???"},
        .blocks = {"...", "1..", "..."},
        .edit = [](LevelProfile& p) { p.SetWallH(2, 0, true); },  // under the top-right generator
    };
    // Profile rows count from the top, so the wall at row 0 lies between slots 2,2 and 2,1.
    ASSERT_TRUE(Build(layout));
    EXPECT_FALSE(SlotAt(0, 2)->GetShadow());
    EXPECT_TRUE(SlotAt(0, 0)->GetShadow());  // below the block
    EXPECT_FALSE(SlotAt(1, 0)->GetShadow());
    EXPECT_FALSE(SlotAt(2, 2)->GetShadow());  // a generator is always lit
    EXPECT_TRUE(SlotAt(2, 1)->GetShadow());
    // No wall or block lies directly above this cell; the shadow is carried down the column from
    // 2,1.
    EXPECT_TRUE(SlotAt(2, 0)->GetShadow());
}

TEST_F(SlotTest, ChipShadowWalksEndOnSlotsThatFeedEachOther) {
    BoardLayout layout{
        .chips = {"R", "G"},
        .edit = [](LevelProfile& p) { p.SetGravity(0, 1, 2); },  // the bottom cell falls up
    };
    ASSERT_TRUE(Build(layout));
    // Row 1 of the profile is the bottom row, slot 0,0. Each slot is now fed by the other, so a
    // walk towards the source goes 0_0, 0_1, 0_0 and would never end unless it noticed the loop.
    EXPECT_EQ(SlotAt(0, 0)->slotGravity->fallingDirection, Side::Top);
    EXPECT_EQ(SlotAt(0, 1)->slotGravity->fallingDirection, Side::Bottom);
    EXPECT_FALSE(SlotAt(0, 0)->GetChipShadow());
    EXPECT_FALSE(SlotAt(0, 1)->GetChipShadow());
}

TEST_F(SlotTest, ScoresRoundHalvesToEven) {
    ASSERT_TRUE(Build({"R"}));
    // A score of 1 is worth ten points, so 0.25 gives 2.5, which rounds to the even 2, and 0.35
    // gives 3.5, which rounds to 4. The float 0.35f is slightly below 0.35; its product with ten
    // reaches exactly 3.5 only when rounded to float.
    struct Case {
        float s;
        int points;
    } cases[] = {{0.25f, 2}, {0.35f, 4}, {1, 10}, {0.3f, 3}, {1.0f / 3, 3}, {16.0f / 7, 23}};
    for (auto& c : cases) {
        // Starting from zero makes the session total equal to this case's points alone.
        session().score = 0;
        SlotAt(0, 0)->SetScore(c.s);
        EXPECT_EQ(session().score, c.points) << c.s;
    }
}

}  // namespace
}  // namespace cf

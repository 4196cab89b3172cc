/*
 * Hits blocks, branches, jelly and weeds directly through the field's crush calls, with no swap
 * played, and checks what each hit leaves behind. Every test builds a small board from text rows,
 * then compares the blocker object, its slot and in places the logical field, which have to agree.
 * A broken blocker frees its cell at once, while its object lives on for some frames, so tests
 * that wait for its end run the world afterwards. EventCounter opens a new event, and unforced
 * hits on a block are limited within one. Weeds also share static state: the seed count, the list
 * of weeds and the last crush.
 */
#include <gtest/gtest.h>

#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_gravity.h"
#include "chips/block.h"
#include "chips/branch.h"
#include "chips/chip.h"
#include "chips/jelly.h"
#include "chips/weed.h"
#include "platform/world.h"
#include "session/run_summary.h"
#include "session/session_assistant.h"
#include "support/board_fixture.h"

namespace cf {
namespace {

using test::BoardLayout;

class BlockersTest : public test::BoardTest {};

TEST_F(BlockersTest, ABlockTakesOneUnforcedHitPerEventAndAnyForcedOnes) {
    BoardLayout layout{.chips = {"???", "???"}, .blocks = {".3.", "..."}};
    ASSERT_TRUE(Build(layout));
    auto* block = dynamic_cast<Block*>(SlotAt(1, 1)->block.get());
    // Both unforced hits below fall in this one event, so the level goes from 3 to 2 and not to 1.
    session().EventCounter();
    field().BlockCrush(0, 1, true, false);  // two matched chips beside it in one event
    field().BlockCrush(2, 1, true, false);
    EXPECT_EQ(block->level, 2);
    EXPECT_EQ(field().field->blocks(1, 1), 2);
    // Forced hits on the block's own cell both count within the same event: 2 to 1, then 1 to 0.
    field().BlockCrush(1, 1, false, true);  // a line bomb's wave
    field().BlockCrush(1, 1, false, true);
    EXPECT_EQ(block->level, 0);
    EXPECT_TRUE(SlotAt(1, 1)->gravity);
    EXPECT_FALSE(SlotAt(1, 1)->block);
    EXPECT_EQ(session().score, 10);
    // The Ref turns false when the object is gone, which the raw pointer cannot show.
    Ref<Block> alive(block);
    RunUntil([&] { return !alive; }, 2);
}

TEST_F(BlockersTest, ABranchHoldsItsChipUntilItsOwnCellIsHit) {
    BoardLayout layout{.chips = {"R??"}, .blocks = {".B."}};
    ASSERT_TRUE(Build(layout));
    Slot* s = SlotAt(1, 0);
    Chip* held = s->GetChip();
    session().EventCounter();
    field().BlockCrush(0, 0, true, false);  // a match next door passes it by
    EXPECT_TRUE(s->block);
    held->DestroyChip();  // a match that includes it breaks it and keeps the chip
    EXPECT_FALSE(s->block);
    EXPECT_TRUE(s->gravity);
    EXPECT_TRUE(s->slotGravity->enabled());
    EXPECT_FALSE(held->destroying);
    EXPECT_EQ(s->GetChip(), held);
    EXPECT_FALSE(s->GetShadow());
    // The logical field has to drop the branch too, not just the slot.
    EXPECT_EQ(BlockRows(), std::vector<std::string>{"000"});
}

TEST_F(BlockersTest, AJellyOfTwoLayersHitTwiceInOneEventGoes) {
    BoardLayout layout{.chips = {"??"}, .jelly = {"2."}};
    ASSERT_TRUE(Build(layout));
    Jelly* j = SlotAt(0, 0)->jelly.get();
    Ref<Jelly> alive(j);
    // No new event is opened between these hits: unlike a block's unforced ones, each takes a
    // layer.
    field().JellyCrush(0, 0);
    EXPECT_EQ(j->level, 1);
    field().JellyCrush(0, 0);
    field().JellyCrush(0, 0);  // already on its way out
    EXPECT_TRUE(j->destroying);
    RunUntil([&] { return !alive; }, 2);
    EXPECT_FALSE(SlotAt(0, 0)->jelly);
    EXPECT_EQ(Jelly::GetPotention(SlotAt(0, 0)), 0);
}

TEST_F(BlockersTest, AWeedGrowsIntoAFreeNeighbourAndHidesItsChip) {
    BoardLayout layout{.chips = {"?D?", "???"}, .blocks = {"...", ".W."}};
    ASSERT_TRUE(Build(layout));
    // Both neighbours are kept now, since the overgrown slot no longer gives its chip afterwards.
    Chip* left = ChipAt(0, 0);
    Chip* right = ChipAt(2, 0);
    Weed::seed() = 1;
    Weed::Grow();
    EXPECT_EQ(Weed::seed(), 0);
    ASSERT_EQ(Weed::all().size(), 2u);
    // A grown weed is added behind the one from the layout.
    Weed* grown = Weed::all()[1].get();
    Slot* at = grown->slot.get();
    EXPECT_EQ(grown->gameObject().name(), "New_Weed");
    EXPECT_EQ(at->block.get(), grown);
    // Beside the weed, never onto the sugar drop above it; the chip there goes without score.
    ASSERT_TRUE(at == SlotAt(0, 0) || at == SlotAt(2, 0));
    EXPECT_EQ(at->GetChip(), nullptr);
    EXPECT_TRUE((at == SlotAt(0, 0) ? left : right)->destroying);
    EXPECT_FALSE(at->gravity);
    EXPECT_EQ(field().field->blocks(at->x, at->y), 4) << "the logical field shows the weed";
    EXPECT_EQ(session().score, 0);
}

TEST_F(BlockersTest, GrowthStopsWhenNoCellIsFree) {
    BoardLayout layout{.chips = {"?D"}, .blocks = {"W."}};
    ASSERT_TRUE(Build(layout));
    Weed::seed() = 3;
    Weed::Grow();
    // The only neighbour holds the sugar drop, so none of the three seeds is used up.
    EXPECT_EQ(Weed::seed(), 3);  // waits for room
    EXPECT_EQ(Weed::all().size(), 1u);
}

TEST_F(BlockersTest, AWeedBreaksAtOneHit) {
    BoardLayout layout{.chips = {"??"}, .blocks = {"W."}};
    ASSERT_TRUE(Build(layout));
    session().EventCounter();
    // A value set by hand, so that finding 4 in lastWeedCrush shows it was taken from swapEvent.
    session().swapEvent = 4;
    // An unforced hit from the next cell is enough here, though it passes a branch by.
    field().BlockCrush(1, 0, true, false);
    EXPECT_EQ(Weed::lastWeedCrush(), 4);
    RunUntil([] { return Weed::all().empty(); }, 2);
    EXPECT_TRUE(SlotAt(0, 0)->gravity);
    EXPECT_FALSE(SlotAt(0, 0)->block);
}

}  // namespace
}  // namespace cf

/*
 * Builds small boards from rows of text and checks that the slots, chips, blockers, jelly, exits
 * and teleports in the world match the layout. Each test passes a BoardLayout to Build, with an
 * edit hook for settings the rows do not carry, then reads the result through SlotAt, ChipAt or
 * the row printers. Level records count rows from the top while slots count y from the bottom, so
 * in a board two rows high record row 1 is y 0. The last tests cover taking a board down and
 * building over it.
 */
#include <gtest/gtest.h>

#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_gravity.h"
#include "board/slot_teleport.h"
#include "board/utils.h"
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
using test::BoardTest;

class ConstructionTest : public BoardTest {};

// Rows with every plain chip shown as 'o', for boards of random colours.
std::vector<std::string> Plain(std::vector<std::string> rows) {
    // The rows were passed by value, so the caller's copy keeps its colours. Only the six colour
    // letters change: "R.S" becomes "o.S", which leaves stones and empty cells comparable.
    for (auto& r : rows)
        for (char& c : r)
            if (std::string("RGBYPO").find(c) != std::string::npos) c = 'o';
    return rows;
}

int WallsOf(Slot* s) {
    int n = 0;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test and a name with "Wall_" further in is not counted.
    for (SceneObject* c : s->gameObject().children())
        if (c->name().rfind("Wall_", 0) == 0) ++n;
    return n;
}

TEST_F(ConstructionTest, OneByOneBoardSitsAtTheOriginInsideFourWalls) {
    ASSERT_TRUE(Build({"R"}));
    Slot* s = SlotAt(0, 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->gameObject().name(), "Slot_0x0");
    EXPECT_EQ(s->gameObject().position(), Vec3(0, 0, 0));
    EXPECT_EQ(s->gameObject().parent(), Slot::folder().get());
    EXPECT_EQ(WallsOf(s), 4);
    EXPECT_EQ(Rows(), std::vector<std::string>{"R"});
}

TEST_F(ConstructionTest, RecordRowsAreFlippedOntoTheBoard) {
    // With three rows, record row r lands on y = 2 - r: "RG" goes to y 2 and "PO" to y 0. The ids
    // follow the order of the letters RGBYPO, from 0 for R to 5 for O.
    ASSERT_TRUE(Build({"RG", "BY", "PO"}));
    // The record's first row is the board's top row.
    EXPECT_EQ(ChipAt(0, 2)->id, 0);
    EXPECT_EQ(ChipAt(1, 2)->id, 1);
    EXPECT_EQ(ChipAt(0, 0)->id, 4);
    EXPECT_EQ(ChipAt(1, 0)->id, 5);
    EXPECT_EQ(field().field->chips(1, 0), 5);  // the logical field mirrors the holders
    // Centred on the origin, slotoffset apart.
    EXPECT_NEAR(SlotAt(0, 0)->gameObject().position().x, -0.35f, 1e-5f);
    // Slots are 0.7 apart. Three rows put the lowest one full step below the centre, and two
    // columns put the left one half a step, 0.35, to the side.
    EXPECT_NEAR(SlotAt(0, 0)->gameObject().position().y, -0.7f, 1e-5f);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"RG", "BY", "PO"}));
}

TEST_F(ConstructionTest, ANeighbourWallGetsOnePictureOnTheSlotVisitedFirst) {
    BoardLayout layout{.chips = {"RG"}, .edit = [](LevelProfile& p) { p.SetWallV(0, 0, true); }};
    ASSERT_TRUE(Build(layout));
    Slot* a = SlotAt(0, 0);
    Slot* b = SlotAt(1, 0);
    // The wall also cuts the link between the neighbours, and it must do so from both sides.
    EXPECT_EQ((*a)[Side::Right], nullptr);
    EXPECT_EQ((*b)[Side::Left], nullptr);
    EXPECT_EQ(WallsOf(a), 4);  // border on three sides and the shared edge
    // Only the top, bottom and right borders: the picture of the shared edge already hangs on the
    // left slot and must not be doubled here.
    EXPECT_EQ(WallsOf(b), 3);
    EXPECT_TRUE(field().field->wallsV(0, 0));
    EXPECT_TRUE(a->gameObject().Find("Wall_Right"));
}

TEST_F(ConstructionTest, HolesHaveNoSlotAndAreWalledOff) {
    ASSERT_TRUE(Build({"R#G", "BYP"}));
    EXPECT_EQ(SlotAt(1, 1), nullptr);
    EXPECT_EQ(world().Find("Slot_1x1"), nullptr);
    EXPECT_EQ((*SlotAt(1, 0))[Side::Top], nullptr);
    EXPECT_EQ((*SlotAt(0, 1))[Side::Right], nullptr);
    // Diagonal links obey the hole too: up and right of the bottom left slot is the missing cell
    // (1, 1).
    EXPECT_EQ((*SlotAt(0, 0))[Side::TopRight], nullptr);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"R#G", "BYP"}));
    EXPECT_FALSE(field().field->slots(1, 1));
}

TEST_F(ConstructionTest, BlockersTakeTheirCellsAsTheLevelSays) {
    // The two layers are read cell by cell. Column 2 tries a branch twice, over an empty cell in
    // the top row and over a stone in the bottom row, and gets a chip only in the first case.
    BoardLayout layout{.chips = {"...S", "??S?"}, .blocks = {"3WB.", "1.B."}};
    ASSERT_TRUE(Build(layout));
    // A block and a weed hold no chip, a branch always holds one, even where the level gave
    // none, and a stone under a branch is not made at all.
    EXPECT_EQ(Plain(Rows()), (std::vector<std::string>{"..oS", ".o.o"}));
}

TEST_F(ConstructionTest, BlockersAreSetUpOnTheirSlots) {
    BoardLayout layout{.chips = {"???", "???"}, .blocks = {"2WB", "..."}};
    ASSERT_TRUE(Build(layout));
    Slot* b = SlotAt(0, 1);
    auto* block = dynamic_cast<Block*>(b->block.get());
    ASSERT_TRUE(block);
    EXPECT_EQ(block->level, 2);
    // The link has to hold both ways, since the slot finds its block and the block finds its slot.
    EXPECT_EQ(block->slot.get(), b);
    EXPECT_EQ(block->gameObject().name(), "Block_0x1");
    EXPECT_FALSE(b->gravity);
    EXPECT_EQ(b->GetChip(), nullptr);
    EXPECT_EQ(field().field->blocks(0, 1), 2);

    Slot* w = SlotAt(1, 1);
    ASSERT_TRUE(dynamic_cast<Weed*>(w->block.get()));
    EXPECT_FALSE(w->gravity);
    EXPECT_EQ(Weed::all().size(), 1u);

    // Unlike the block and the weed, a branch leaves a chip in its slot, so the slot's gravity
    // component is checked to be off as well as the flag.
    Slot* br = SlotAt(2, 1);
    ASSERT_TRUE(dynamic_cast<Branch*>(br->block.get()));
    EXPECT_FALSE(br->gravity);
    EXPECT_FALSE(br->slotGravity->enabled());
    EXPECT_TRUE(br->GetChip());
    EXPECT_EQ(BlockRows(), (std::vector<std::string>{"2WB", "000"}));
}

TEST_F(ConstructionTest, StonesAndSugarDropExitsComeFromTheLevel) {
    BoardLayout layout{.chips = {"S?", "??"}, .edit = [](LevelProfile& p) {
                           p.target = FieldTarget::SugarDrop;
                           // The edit uses record rows, so (0, 1) is the bottom left cell, which
                           // the board calls Slot (0, 0). Gravity code 3 points that slot to the
                           // right, and the exit's marker is turned by 90 degrees to match.
                           p.SetSugarDrop(0, 1, true);
                           p.SetGravity(0, 1, 3);
                       }};
    ASSERT_TRUE(Build(layout));
    EXPECT_EQ(Rows()[0][0], 'S');
    Slot* exit = SlotAt(0, 0);
    EXPECT_TRUE(exit->sugarDropSlot);
    SceneObject* marker = exit->gameObject().Find("SugarDrop");
    ASSERT_TRUE(marker);
    EXPECT_FLOAT_EQ(marker->localRotation(), 90);
    EXPECT_EQ(exit->slotGravity->gravityDirection, Side::Right);
    EXPECT_FALSE(SlotAt(1, 0)->sugarDropSlot);
}

TEST_F(ConstructionTest, JellyOnlyForJellyGoals) {
    BoardLayout layout{.chips = {"??", "??"}, .jelly = {"12", ".."}};
    ASSERT_TRUE(Build(layout));
    Jelly* one = SlotAt(0, 1)->jelly.get();
    Jelly* two = SlotAt(1, 1)->jelly.get();
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->level, 1);
    EXPECT_EQ(two->level, 2);
    EXPECT_EQ(two->gameObject().name(), "Jelly_1x1");
    EXPECT_EQ(JellyRows(), (std::vector<std::string>{"12", "00"}));

    // The jelly rows stay in the layout and only the goal changes, so the missing jelly below can
    // come from nothing else. The pointers taken above belong to the first board and must not be
    // used after this build.
    layout.edit = [](LevelProfile& p) { p.target = FieldTarget::Block; };
    ASSERT_TRUE(Build(layout));
    EXPECT_FALSE(SlotAt(1, 1)->jelly);
    EXPECT_EQ(field().field->jellies(1, 1), 0);
}

TEST_F(ConstructionTest, TeleportCodesNameRecordCells) {
    struct Case {
        int code;
        int2 cell;
    } cases[] = {{1, {0, 11}}, {12, {11, 11}}, {13, {0, 10}}, {0, {11, 12}}};
    // The conversion is given only a code, so the height it needs to turn rows over is set on the
    // main profile first. Codes start at 1 and run in rows of 12: 12 ends the top row at y 11, and
    // 13 starts the next at y 10. Code 0 falls at y 12, above the board.
    LevelProfile::main() = std::make_shared<LevelProfile>();
    LevelProfile::main()->height = 12;
    for (auto& c : cases)
        EXPECT_EQ(SlotTeleport::ConvertIDtoPosition(c.code), c.cell) << c.code;

    BoardLayout layout{
        .chips = {"??", "??"},
        .edit = [](LevelProfile& p) { p.SetTeleport(0, 1, 2); },  // bottom-left to top-right
    };
    ASSERT_TRUE(Build(layout));
    Frames(2);
    SlotTeleport* t = SlotAt(0, 0)->slotTeleport.get();
    ASSERT_TRUE(t);
    // Code 2 is the second cell of the record's first row, which is x 1 and y 1 on a board two
    // rows high.
    EXPECT_EQ(t->target.get(), SlotAt(1, 1));
    EXPECT_TRUE(SlotAt(1, 1)->teleportTarget);
    EXPECT_FALSE(SlotAt(1, 0)->slotTeleport);  // code 0 leaves no teleport
    EXPECT_EQ(SlotAt(1, 0)->gameObject().GetComponent<SlotTeleport>(), nullptr);
}

TEST_F(ConstructionTest, RemoveFieldTakesTheWholeBoard) {
    ASSERT_TRUE(Build({"RG", "BY"}));
    field().RemoveField();
    // The checks wait for one frame, so the objects need not be gone the moment RemoveField
    // returns.
    Frames(1);
    EXPECT_EQ(world().Find("Slots"), nullptr);
    EXPECT_EQ(world().Count<Chip>(), 0u);
    EXPECT_EQ(SlotAt(0, 0), nullptr);  // the registry sees its slots gone
}

TEST_F(ConstructionTest, ASecondBuildReplacesTheFirst) {
    ASSERT_TRUE(Build({"RGB", "YPO"}));
    // The second board is smaller and of another shape, so leftovers would show: six old slots
    // beside the two new ones would make eight.
    ASSERT_TRUE(Build({"R", "G"}));
    EXPECT_EQ(world().Count<Slot>(), 2u);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"R", "G"}));
    EXPECT_GE(session().gravity, 0);
}

}  // namespace
}  // namespace cf

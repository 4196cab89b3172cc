/*
 * Places powerups on a built board in three ways: by name through GetNewBomb, over a chip through
 * AddPowerup at a given or a random cell, and from the level's presets. The results are read from
 * the chip in the slot and from Rows, which gives one letter per cell with the top row first. For
 * random placement the matching flags have to be set before the call, since they decide which
 * chips may be replaced.
 */
#include <gtest/gtest.h>

#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "chips/cross_bomb.h"
#include "chips/simple_chip.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "session/run_summary.h"
#include "session/session_assistant.h"
#include "support/board_fixture.h"

namespace cf {
namespace {

using test::BoardLayout;

class PowerupPlacementTest : public test::BoardTest {};

TEST_F(PowerupPlacementTest, EveryCataloguePowerupHasItsTemplates) {
    ASSERT_TRUE(Build({"RGBYPO", "??????"}));
    // id is both the colour and the column, hence a board six cells wide. A powerup without
    // colours is made once and has id -1. Later passes put their chips on the same cells as
    // earlier ones.
    for (const auto& p : session().powerups)
        for (int id = 0; id < (p.color ? 6 : 1); ++id) {
            Chip* c = field().GetNewBomb(id, 0, p.name, {}, id);
            ASSERT_TRUE(c) << p.name;
            EXPECT_EQ(c->chipType, p.name);
            EXPECT_EQ(ChipAt(id, 0), c);
            EXPECT_EQ(c->id, p.color ? id : -1);
        }
    Chip* line = field().GetNewBomb(0, 1, "HLineBomb", {}, 2);
    auto* cross = line->GetComponent<CrossBomb>();
    ASSERT_TRUE(cross);
    EXPECT_EQ(cross->sides, (std::vector<Side>{Side::Left, Side::Right}));
    EXPECT_EQ(line->powerId, 2);
    EXPECT_TRUE(line->gameObject().Find("SideTop"));
}

TEST_F(PowerupPlacementTest, AnUnknownPowerupMakesNothingYetAddPowerupStillTakesTheChip) {
    ASSERT_TRUE(Build({"RG"}));
    Chip* red = ChipAt(0, 0);
    // GetNewBomb returns null for an unknown name and leaves the red chip alone. AddPowerup with
    // the same name empties the cell, and a cell outside the board makes it throw.
    EXPECT_EQ(field().GetNewBomb(0, 0, "Firework", {}, 0), nullptr);
    EXPECT_EQ(ChipAt(0, 0), red);
    field().AddPowerup(0, 0, "Firework");
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    EXPECT_THROW(field().AddPowerup(5, 5, "SimpleBomb"), GameError);
}

TEST_F(PowerupPlacementTest, APowerupTakesTheColourAndPlaceOfTheChipItReplaces) {
    ASSERT_TRUE(Build({"RG", "BY"}));
    field().AddPowerup(1, 0, "ColorBomb");
    Chip* bomb = ChipAt(1, 0);
    ASSERT_TRUE(bomb);
    EXPECT_EQ(bomb->chipType, "ColorBomb");
    // The replaced chip was yellow, colour 3 in the order red, green, blue, yellow, and the bomb
    // takes over that number.
    EXPECT_EQ(bomb->id, 3);
    EXPECT_EQ(bomb->gameObject().name(), "ColorBombYellow");
    EXPECT_EQ(bomb->gameObject().position(), SlotAt(1, 0)->gameObject().position());
    EXPECT_EQ(field().field->powerUps(1, 0), 3);
    // Still four chips: the replaced one is gone by the time the call returns.
    EXPECT_EQ(world().Count<Chip>(), 4u);
    // On an empty cell the colour is one in play, not passed through the mask.
    field().AddPowerup(1, 0, "RainbowHeart");
    EXPECT_EQ(Rows()[1], "Br");
}

TEST_F(PowerupPlacementTest, ARandomPowerupGoesOnAPlainChipThatIsNotBeingMatched) {
    ASSERT_TRUE(Build({"RGB"}));
    auto plain = world().FindAll<SimpleChip>();
    plain[0]->SetMatching(true);
    field().AddPowerup("SimpleBomb");
    // The first is matched and the last is never picked: the middle one it is.
    EXPECT_EQ(Rows()[0], "RaB");
}

// With no candidate left the call changes nothing and leaves a note in the log; it doesn't fall
// back on a matched chip.
TEST_F(PowerupPlacementTest, NoRandomPowerupWhenEveryCandidateIsBeingMatched) {
    ASSERT_TRUE(Build({"RGB"}));
    for (SimpleChip* c : world().FindAll<SimpleChip>())
        c->SetMatching(true);
    field().AddPowerup("SimpleBomb");
    EXPECT_EQ(Rows()[0], "RGB");
    EXPECT_TRUE(world().log().Contains("none placed"));
}

TEST_F(PowerupPlacementTest, PresetPowerupsFollowTheCatalogueNumbers) {
    // Numbers 1 and 7 give the letters a and r, the same that SimpleBomb and RainbowHeart show in
    // the tests above.
    BoardLayout layout{.chips = {"????"}, .edit = [](LevelProfile& p) {
                           p.SetPowerup(0, 0, 1);
                           p.SetPowerup(1, 0, 7);
                           p.SetPowerup(2, 0, 4);
                       }};
    ASSERT_TRUE(Build(layout));
    std::string row = Rows()[0];
    // The fourth cell has no preset and gets a random chip, so only the first three letters are
    // known.
    EXPECT_EQ(row.substr(0, 3), "arv");
    EXPECT_EQ(field().field->powerUps(3, 0), 0);
}

}  // namespace
}  // namespace cf

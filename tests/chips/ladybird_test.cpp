// Ladybirds: targets by goal, the shared target list, swarms and the search on an empty board.

#include "chips/ladybird.h"

#include <gtest/gtest.h>

#include "chips/powerup_fixture.h"

namespace cf::test {
namespace {

class LadybirdTest : public PowerupTest {
  protected:
    // A ladybird that still sits in a slot is left out, so after a mix this finds the released
    // ones and not a bird waiting on the board.
    std::vector<Ladybird*> Swarm() {
        std::vector<Ladybird*> out;
        for (Ladybird* l : world().FindAll<Ladybird>())
            if (l->chip && !l->chip->slot()) out.push_back(l);
        return out;
    }
};

TEST_F(LadybirdTest, TwoLadybirdsSetOffTogetherChooseDifferentTargets) {
    BoardLayout layout{.chips = std::vector<std::string>(6, "??????"), .generators = false};
    ASSERT_TRUE(Quiet(layout));
    Ref<Ladybird> first = Put(1, 1, 'l')->GetComponent<Ladybird>();
    Ref<Ladybird> second = Put(4, 4, 'l')->GetComponent<Ladybird>();
    // One new event serves both birds: a powerup ignores destruction in the event it was made in,
    // and calling DestroyChip() directly keeps the two requests in the same event.
    session().EventCounter();
    first->chip->DestroyChip();
    second->chip->DestroyChip();
    ASSERT_TRUE(RunUntil([&] { return first->target && second->target; }, 5));
    EXPECT_NE(first->target.get(), second->target.get());
    // Both choices stand in the list that the ladybirds share; it must be empty again once they
    // have struck.
    EXPECT_EQ(Ladybird::targetStack().size(), 2u);
    Settle();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(Ladybird::targetStack().empty());
}

TEST_F(LadybirdTest, UnderAColourGoalItGoesForTheChipThatTakesMostChipsOfNeededColours) {
    BoardLayout layout{.chips = {"GBYGP", "GRRRB", "BRaRG", "YRRRY", "GYBPl"},
                       .generators = false,
                       .edit = [](LevelProfile& l) {
                           EndlessLevel(l);
                           l.target = FieldTarget::Color;
                       }};
    ASSERT_TRUE(Quiet(layout));
    // Index 0 is red. The bomb's 9 red chips beat the 1 of a plain red chip, and a need of 20 is
    // not used up by them.
    session().countOfEachTargetCount = {20, 0, 0, 0, 0, 0};
    Ref<Ladybird> bird = ChipAt(4, 0)->GetComponent<Ladybird>();
    Fire(4, 0);
    ASSERT_TRUE(RunUntil([&] { return bird && bird->target; }, 5));
    // The red area bomb takes itself and its eight red neighbours.
    EXPECT_EQ(bird->target.get(), SlotAt(2, 2));
    Settle();
    EXPECT_TRUE(sounds().Played("BombCrush"));
}

TEST_F(LadybirdTest, NoTargetIsASugarDropALadybirdOrAChipBeingDestroyed) {
    ASSERT_TRUE(Quiet({"DlR", "lDD"}));
    Ref<Ladybird> bird = ChipAt(1, 1)->GetComponent<Ladybird>();
    Fire(1, 1);
    ASSERT_TRUE(RunUntil([&] { return bird && bird->target; }, 5));
    // Another ladybird stands at (0, 0), three cells hold sugar drops and (1, 1) is the bird's
    // own, which leaves the red chip at (2, 1).
    EXPECT_EQ(bird->target.get(), SlotAt(2, 1)) << "the only plain chip";
}

TEST_F(LadybirdTest, ASwarmWithACrossBombHasSixLadybirdsThatEachPlantAndSetOffOne) {
    BoardLayout layout{.chips = std::vector<std::string>(8, "????????"), .generators = false};
    ASSERT_TRUE(Quiet(layout));
    Put(3, 3, 'l');
    Put(4, 3, 'x');
    const int gravity = session().gravity;
    session().MixChips(ChipAt(4, 3), ChipAt(3, 3));
    ASSERT_TRUE(RunUntil([&] { return Swarm().size() == 6; }, 2));
    // Waiting to take off, each of them counts as a chip in motion.
    for (Ladybird* l : Swarm()) {
        EXPECT_EQ(l->seed, "CrossBomb");
        EXPECT_TRUE(l->chip->gravity());
    }
    // At least six and not exactly six, because chips falling at the same moment raise the count
    // too.
    EXPECT_GE(session().gravity, gravity + 6);
    Settle();
    // The mixed cross bomb adds no crush sound of its own, or there would be seven.
    EXPECT_EQ(sounds().Count("CrossBombCrush"), 6) << "six planted cross bombs went off";
    EXPECT_EQ(CountOnBoard("CrossBomb"), 0);
}

TEST_F(LadybirdTest, ASwarmWithAnotherLadybirdHasElevenWithoutSeeds) {
    BoardLayout layout{.chips = std::vector<std::string>(8, "????????"), .generators = false};
    ASSERT_TRUE(Quiet(layout));
    Put(3, 3, 'l');
    Put(4, 3, 'l');
    session().MixChips(ChipAt(4, 3), ChipAt(3, 3));
    // The condition needs all eleven outside the slots in one and the same frame.
    ASSERT_TRUE(RunUntil([&] { return Swarm().size() == 11; }, 2));
    for (Ladybird* l : Swarm())
        EXPECT_TRUE(l->seed.empty());
    Settle();
    // Zero covers the two mixed ladybirds as well as the eleven released ones.
    EXPECT_EQ(world().Count<Ladybird>(), 0u);
}

TEST_F(LadybirdTest, OnABoardWithoutChipsItComesBackToStrikeItsOwnCell) {
    BoardLayout layout{.chips = {"l."}, .jelly = {"11"}, .generators = false};
    ASSERT_TRUE(Quiet(layout));
    Ref<Ladybird> bird = ChipAt(0, 0)->GetComponent<Ladybird>();
    Fire(0, 0);
    ASSERT_TRUE(RunUntil([&] { return bird && bird->target; }, 5));
    // The neighbouring cell is empty too and has jelly, yet the bird falls back on the cell it
    // took off from.
    EXPECT_EQ(bird->target.get(), SlotAt(0, 0));
    ASSERT_TRUE(RunUntil([&] { return !bird; }, 15));
    EXPECT_FALSE(SlotAt(0, 0)->jelly) << "hit at take-off";
}

}  // namespace
}  // namespace cf::test

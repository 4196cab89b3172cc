/*
 * Checks how coloured chips, stones and sugar drops leave the board and what the session counts
 * for them. A test builds a board of two to four cells, sets the goal or its counters where they
 * matter, starts a removal and lets simulated time pass before it reads the counters. Goal
 * counters run down as chips are collected, while the sugar drop count runs up. Where a chip is
 * watched until it disappears, a Ref stands beside the raw pointer and turns empty when the object
 * is gone.
 */
#include <gtest/gtest.h>

#include "board/field_assistant.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "chips/sugar_chip.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "support/board_fixture.h"
#include "ui/audio_assistant.h"

namespace cf {
namespace {

using test::BoardLayout;

class PlainChipsTest : public test::BoardTest {};

TEST_F(PlainChipsTest, AMatchedChipCountsDownItsColourAndShrinksAway) {
    ASSERT_TRUE(Build({"RG"}));
    session().countOfEachTargetCount = {2, 0, 0, 0, 0, 0};
    Chip* red = ChipAt(0, 0);
    Ref<Chip> alive(red);
    red->DestroyChip();
    EXPECT_EQ(session().matching, 1);
    EXPECT_EQ(ChipAt(0, 0), red);  // still in its slot for 0.1 s
    // Just past the 0.1 s for which a matched chip keeps its slot and its matching count.
    Seconds(0.12f);
    EXPECT_EQ(session().matching, 0);
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    RunUntil([&] { return !alive; }, 2);
    EXPECT_EQ(session().countOfEachTargetCount[0], 1);
    EXPECT_TRUE(world().Get<SoundJournal>().Played("ChipCrush"));
}

TEST_F(PlainChipsTest, AChipOfAWantedColourFliesToItsCounter) {
    ASSERT_TRUE(Build({"RG"}));
    SceneObject& counter = world().CreateObject("ColorTargetItemGreen");
    counter.SetPosition({3, 5, 0});
    session().countOfEachTargetCount = {0, 5, 0, 0, 0, 0};
    Chip* green = ChipAt(1, 0);
    Chip* red = ChipAt(0, 0);
    Ref<Chip> g(green), r(red);
    green->DestroyChip();
    red->DestroyChip();  // no goal left for red: it shrinks where it is
    Seconds(0.4f);
    ASSERT_TRUE(g);
    EXPECT_GT(green->gameObject().position().y, 0.5f);  // on its way up
    EXPECT_FALSE(r);
    RunUntil([&] { return !g; }, 3);
    EXPECT_EQ(session().countOfEachTargetCount[1], 4);
    EXPECT_EQ(session().countOfEachTargetCount[0], -1);  // counted even without a goal
}

TEST_F(PlainChipsTest, TurningAChipIntoAPowerupCountsItsColour) {
    ASSERT_TRUE(Build({"RG"}));
    session().countOfEachTargetCount = {3, 3, 0, 0, 0, 0};
    field().AddPowerup(1, 0, "SimpleBomb");
    // The green chip gives way to a powerup that keeps id 1, and it counts as collected: 3 - 1 =
    // 2. Red is not touched.
    EXPECT_EQ(session().countOfEachTargetCount[1], 2);
    EXPECT_EQ(ChipAt(1, 0)->chipType, "SimpleBomb");
    EXPECT_EQ(ChipAt(1, 0)->id, 1);
}

TEST_F(PlainChipsTest, AStoneNextToAMatchBreaksAndScoresOne) {
    ASSERT_TRUE(Build({"RS"}));
    Chip* stone = ChipAt(1, 0);
    Ref<Chip> alive(stone);
    field().BlockCrush(0, 0, true, false);  // what a match at (0, 0) does around it
    EXPECT_TRUE(stone->destroying);
    RunUntil([&] { return !alive; }, 2);
    // A score of one is worth 10 points.
    EXPECT_EQ(session().score, 10);
    EXPECT_TRUE(world().Get<SoundJournal>().Played("StoneCrush"));
    EXPECT_TRUE(world().Find("StoneCrush"));
}

TEST_F(PlainChipsTest, ASugarDropIsDeliveredOnlyOnceTheBoardRests) {
    BoardLayout layout{.chips = {"RD", "G?"}, .edit = [](LevelProfile& p) {
                           p.target = FieldTarget::SugarDrop;
                           // The profile counts rows from the top and ChipAt() from the bottom, so
                           // this exit is the cell of ChipAt(1, 1): the sugar drop stands on it
                           // from the start.
                           p.SetSugarDrop(1, 0, true);  // the top-right cell is an exit
                       }};
    ASSERT_TRUE(Build(layout));
    Chip* sugar = ChipAt(1, 1);
    Ref<Chip> alive(sugar);
    EXPECT_EQ(SugarChip::live_count(), 1);
    sugar->DestroyChip();
    EXPECT_FALSE(sugar->destroying);  // not destroyable by the player
    session().EnterPhase(LevelPhase::Playing);
    // With the drop already on its exit and the level being played, the raised gravity count is
    // what holds the delivery back.
    ChipAt(0, 0)->SetGravity(true);  // a chip still falls
    Frames(10);
    EXPECT_EQ(session().targetSugarDropsCount, 0);
    ChipAt(0, 0)->SetGravity(false);
    Frames(2);
    EXPECT_EQ(session().targetSugarDropsCount, 1);
    EXPECT_TRUE(sugar->destroying);
    Seconds(1);
    ASSERT_TRUE(alive);  // falling off the board
    RunUntil([&] { return !alive; }, 10);
    EXPECT_EQ(SugarChip::live_count(), 0);
    // The drop is counted when it is delivered and not a second time when its object goes.
    EXPECT_EQ(session().targetSugarDropsCount, 1);
}

}  // namespace
}  // namespace cf

// Mixing: the rule of a swapped pair picks its target, and every mix of the rules runs to its
// end on a full board without leaving anything behind.

#include <gtest/gtest.h>

#include <map>

#include "chips/effects.h"
#include "chips/lightning.h"
#include "chips/powerup_fixture.h"
#include "session/session_rules.h"
#include "support/param_names.h"

namespace cf::test {
namespace {

char LetterOf(const std::string& type) {
    static const std::map<std::string, char> letters = {
        {"SimpleChip", 'R'},     {"SimpleBomb", 'a'},   {"CrossBomb", 'x'},
        {"HLineBomb", 'h'},      {"VLineBomb", 'v'},    {"ColorBomb", 'c'},
        {"UltraColorBomb", 'u'}, {"RainbowHeart", 'r'}, {"Ladybird", 'l'}};
    return letters.at(type);
}

class MixingTest : public PowerupTest {};

TEST_F(MixingTest, TheTargetIsTheChipOfTheRulesFirstTypeWhicheverWayItIsSwapped) {
    for (bool colourBombTravels : {false, true}) {
        ASSERT_TRUE(PlayBoard({"GBYG", "caGB"}));
        Ref<Chip> colour = ChipAt(0, 0);
        Ref<Chip> area = ChipAt(1, 0);
        if (colourBombTravels)
            session().MixChips(colour.get(), area.get());
        else
            session().MixChips(area.get(), colour.get());
        // The rule reads (ColorBomb, SimpleBomb): the colour bomb runs ColorMix, standing where
        // the travelling chip landed, and the area bomb is hidden.
        ASSERT_TRUE(colour);
        EXPECT_FALSE(colour->destroyable) << "the colour mix runs on it";
        EXPECT_EQ(colour->slot(), SlotAt(colourBombTravels ? 1 : 0, 0));
        EXPECT_TRUE(area && area->destroying && !area->slot());
    }
}

TEST_F(MixingTest, ATargetWithoutTheRoutineIsAnErrorLineAndNothingElse) {
    ASSERT_TRUE(PlayBoard({"GBYG", "axGB"}));
    session().mixes = {{Pair("SimpleBomb", "CrossBomb"), "ColorMix"}};
    Ref<Chip> area = ChipAt(0, 0);
    Ref<Chip> cross = ChipAt(1, 0);
    session().MixChips(cross.get(), area.get());
    EXPECT_TRUE(world().log().Contains("no mix routine 'ColorMix'", LogLevel::Error));
    ASSERT_TRUE(area);
    EXPECT_TRUE(area->destroyable);
    EXPECT_FALSE(area->destroying);
}

// Every mix of the rules, swiped on a full board with generators, runs to its end: the
// counters come back to zero and no lightning, effect, flying ladybird or routine of a
// powerup is left over.
}  // namespace
}  // namespace cf::test

// Beside Mix itself, where GoogleTest looks for it.
namespace cf {
void PrintTo(const Mix& m, std::ostream* os) {
    *os << m.pair.a << " + " << m.pair.b;
}
}  // namespace cf

namespace cf::test {
namespace {

class EveryMix : public MixingTest, public ::testing::WithParamInterface<Mix> {};

std::vector<Mix> MixTable() {
    return ReadRulesFile(std::string(CHIPFALL_SOURCE_DATA_DIR) + "/rules.json").mixes;
}

TEST_P(EveryMix, RunsToItsEndAndLeavesNothingBehind) {
    const Mix rule = GetParam();
    BoardLayout layout{
        .chips = std::vector<std::string>(8, "????????"), .generators = true, .edit = EndlessLevel};
    ASSERT_TRUE(Build(layout));
    Put(3, 3, LetterOf(rule.pair.a));
    Put(4, 3, LetterOf(rule.pair.b));
    session().StartSession(FieldTarget::None, Limitation::Moves);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(ChipAt(3, 3)->chipType, rule.pair.a);
    ASSERT_EQ(ChipAt(4, 3)->chipType, rule.pair.b);
    const size_t routines = world().liveRoutineCount();
    const int moves = session().movesCount;
    Ref<Chip> target = ChipAt(3, 3), secondary = ChipAt(4, 3);

    Swipe(4, 3, Side::Left);
    ASSERT_TRUE(Settle(120));
    EXPECT_FALSE(target) << "the target is spent";
    EXPECT_FALSE(secondary) << "the secondary is hidden";
    EXPECT_EQ(session().movesCount, moves - 1);
    EXPECT_EQ(session().animate, 0);
    EXPECT_EQ(session().matching, 0);
    EXPECT_EQ(session().gravity, 0);
    EXPECT_EQ(world().Count<Lightning>(true), 0u);
    EXPECT_EQ(world().Count<Effect>(true), 0u);
    EXPECT_EQ(FlyingLadybirds(), 0);
    for (Chip* c : world().FindAll<Chip>(true)) {
        EXPECT_FALSE(c->destroying) << c->chipType << " still going";
        EXPECT_TRUE(c->slot()) << c->chipType << " outside the board";
    }
    EXPECT_EQ(world().liveRoutineCount(), routines);
    EXPECT_FALSE(world().log().Contains("", LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Rules, EveryMix, ::testing::ValuesIn(MixTable()), ParamName());

}  // namespace
}  // namespace cf::test

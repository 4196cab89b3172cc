#include "chips/chip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "chips/block.h"
#include "chips/chip_behaviour.h"
#include "chips/simple_chip.h"
#include "platform/animation.h"
#include "session/session_assistant.h"
#include "support/board_fixture.h"
#include "ui/audio_assistant.h"

namespace cf {
namespace {

using test::BoardLayout;

class ChipTest : public test::BoardTest {};

TEST_F(ChipTest, ADestructionRequestUnderABlockHitsTheBlockOnce) {
    BoardLayout layout{.chips = {"?R"}, .blocks = {"2."}};
    ASSERT_TRUE(Build(layout));
    Chip* c = Put(0, 0, 'G');
    auto* block = dynamic_cast<Block*>(SlotAt(0, 0)->block.get());
    session().EventCounter();
    c->DestroyChip();
    c->DestroyChip();  // the same event: the block takes one hit only
    EXPECT_EQ(block->level, 1);
    EXPECT_FALSE(c->destroying);
    Frames(30);
    EXPECT_EQ(ChipAt(0, 0), c);
}

TEST_F(ChipTest, CountersFollowChangesOnly) {
    ASSERT_TRUE(Build({"RG"}));
    Chip* c = ChipAt(0, 0);
    int before = session().gravity;
    c->SetGravity(false);
    EXPECT_EQ(session().gravity, before);
    c->SetGravity(true);
    c->SetGravity(true);
    EXPECT_EQ(session().gravity, before + 1);

    ChipBehaviour* b = c->behaviour();
    b->SetMatching(true);
    b->SetMatching(true);
    EXPECT_EQ(session().matching, 1);
    b->SetMatching(false);
    b->SetMatching(false);
    EXPECT_EQ(session().matching, 0);

    // A falling chip that goes gives its count back; so does one being matched.
    b->SetMatching(true);
    world().Destroy(&c->gameObject());
    Frames(1);
    EXPECT_EQ(session().gravity, before);
    EXPECT_EQ(session().matching, 0);
}

TEST_F(ChipTest, CountsRaisedBeforeAResetAreNotTakenFromTheNextLevel) {
    ASSERT_TRUE(Build({"RG"}));
    ChipAt(0, 0)->SetGravity(true);
    ChipAt(1, 0)->behaviour()->SetMatching(true);
    SessionAssistant::Reset();
    field().RemoveField();
    Frames(1);
    EXPECT_EQ(session().gravity, 0);
    EXPECT_EQ(session().matching, 0);
}

TEST_F(ChipTest, APowerupSurvivesTheEventThatMadeIt) {
    ASSERT_TRUE(Build({"RG"}));
    session().EventCounter();
    Chip* bomb = field().GetNewBomb(0, 0, "SimpleBomb", SlotAt(0, 0)->gameObject().position(), 0);
    ASSERT_TRUE(bomb);
    Ref<Chip> alive(bomb);
    bomb->DestroyChip();
    EXPECT_FALSE(bomb->destroying);  // the birth check stopped it at once
    Frames(30);
    ASSERT_TRUE(alive);
    EXPECT_EQ(ChipAt(0, 0), bomb);
    session().EventCounter();
    bomb->DestroyChip();
    EXPECT_TRUE(bomb->destroying);
    Seconds(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(ChipAt(0, 0), nullptr);
}

TEST_F(ChipTest, DangeredChipsEndOnBombsThatReachEachOther) {
    ASSERT_TRUE(Build({"GaRB", "aYxP", "BPaY"}));
    std::vector<Chip*> stack;
    ChipAt(0, 1)->GetDangeredChips(stack);
    // Three area bombs and a line bomb set each other off; everything they reach once.
    std::set<Chip*> unique(stack.begin(), stack.end());
    EXPECT_EQ(unique.size(), stack.size());
    EXPECT_EQ(stack.front(), ChipAt(0, 1));
    EXPECT_EQ(stack.size(), 11u);  // all but the blue chip in the top-right corner
    EXPECT_EQ(std::find(stack.begin(), stack.end(), ChipAt(3, 2)), stack.end());
    // A chip already in the stack adds nothing more.
    size_t n = stack.size();
    ChipAt(2, 0)->GetDangeredChips(stack);
    EXPECT_EQ(stack.size(), n);
}

TEST_F(ChipTest, PotentialFollowsTheLevelGoal) {
    BoardLayout layout{.chips = {"RGB", "Y?P"}, .blocks = {"...", ".1."}};
    ASSERT_TRUE(Build(layout));
    Chip* red = ChipAt(0, 1);
    Chip* green = ChipAt(1, 1);  // stands on the block's top side
    EXPECT_EQ(red->GetPotencial(), 2);
    EXPECT_EQ(green->GetPotencial(), 12);
    LevelProfile::main()->target = FieldTarget::Block;
    EXPECT_EQ(red->GetPotencial(), 1);
    EXPECT_EQ(green->GetPotencial(), 11);
    LevelProfile::main()->target = FieldTarget::Color;
    session().countOfEachTargetCount = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(green->GetPotencial(), 1);
    session().countOfEachTargetCount[1] = 4;
    EXPECT_EQ(green->GetPotencial(), 11);
    EXPECT_EQ(Chip::GetPotencial(4), 30);
    EXPECT_EQ(Chip::GetPotencial(5), 0);
}

TEST_F(ChipTest, SugarWalksEndOnLoopingDirections) {
    BoardLayout layout{.chips = {"RG", "BY"}, .edit = [](LevelProfile& p) {
                           // A ring: each cell falls into the next one round the square.
                           p.SetGravity(0, 0, 3);  // top-left goes right
                           p.SetGravity(1, 0, 0);  // top-right goes down
                           p.SetGravity(1, 1, 1);  // bottom-right goes left
                           p.SetGravity(0, 1, 2);  // bottom-left goes up
                           p.target = FieldTarget::SugarDrop;
                       }};
    ASSERT_TRUE(Build(layout));
    Put(1, 1, 'D');
    Chip* c = ChipAt(0, 1);
    EXPECT_EQ(c->GetPotencial(), 11);  // one sugar drop upstream, and no exit on the ring
}

TEST_F(ChipTest, MatchabilityWhileTheBoardMoves) {
    ASSERT_TRUE(Build({"RD", "G."}));
    Chip* red = ChipAt(0, 1);
    Chip* sugar = ChipAt(1, 1);
    EXPECT_TRUE(red->IsMatcheble());
    ChipAt(0, 0)->SetGravity(true);  // something is moving
    EXPECT_FALSE(sugar->IsMatcheble());
    EXPECT_TRUE(red->IsMatcheble());            // its straight neighbours hold chips
    EXPECT_FALSE(ChipAt(0, 0)->IsMatcheble());  // (1, 0) beside it is empty and lit: a chip is due
    red->destroying = true;
    EXPECT_FALSE(red->IsMatcheble());
}

TEST_F(ChipTest, HidingShrinksWithoutScoreAndIgnoresAChipOnItsWayOut) {
    ASSERT_TRUE(Build({"RG"}));
    Chip* c = ChipAt(0, 0);
    Ref<Chip> alive(c);
    c->HideChip(false);
    EXPECT_TRUE(c->destroying);
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    c->HideChip(false);  // nothing more
    Seconds(0.1f);
    EXPECT_TRUE(alive);
    EXPECT_LT(c->gameObject().localScale().x, 0.5f);
    Seconds(0.2f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(session().score, 0);
    EXPECT_FALSE(AudioAssistant::main() && world().Get<SoundJournal>().Played("ChipCrush"));
}

TEST_F(ChipTest, FlashingLastsUntilTheNextEventAndEndsItsCycle) {
    ASSERT_TRUE(Build({"RG"}));
    Chip* c = ChipAt(0, 0);
    c->Flashing(session().eventCount);
    Animation* a = c->anim.get();
    ASSERT_TRUE(a);
    Seconds(2);
    EXPECT_TRUE(a->IsPlaying("Flashing"));
    session().EventCounter();
    RunUntil([a] { return !a->IsPlaying("Flashing"); }, 2);
}

TEST_F(ChipTest, ScoringAChipRoundsHalvesToEven) {
    ASSERT_TRUE(Build({"R"}));
    ChipAt(0, 0)->SetScore(0.25f);
    ChipAt(0, 0)->SetScore(0.45f);
    EXPECT_EQ(session().score, 2 + 4);
}

}  // namespace
}  // namespace cf

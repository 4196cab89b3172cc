// Gravity: chips handed on along each slot's gravity, diagonal slides into shadowed slots,
// walls and blockers in the way, generators and teleports.

#include "board/slot_gravity.h"

#include <gtest/gtest.h>

#include <array>

#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_generator.h"
#include "board/slot_teleport.h"
#include "chips/block.h"
#include "chips/chip.h"
#include "chips/stone_chip.h"
#include "chips/sugar_chip.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "support/board_fixture.h"

namespace cf::test {
namespace {

class GravityTest : public BoardTest {
  protected:
    // Lets chips move, without the session's routines (no matching).
    void Play() { session().EnterPhase(LevelPhase::Playing); }
    bool Settled() { return session().gravity == 0; }
    // Moves the chip at `from` back into `to`'s slot, at rest there.
    void Place(Chip* c, int x, int y) {
        Slot* s = SlotAt(x, y);
        s->SetChip(c);
        c->gameObject().SetLocalPosition({});
    }
};

TEST_F(GravityTest, AChipFallsDownAColumnWithoutStoppingAndSpeedsUp) {
    BoardLayout layout{.chips = {"R", ".", ".", ".", "."}, .generators = false};
    ASSERT_TRUE(Build(layout));
    Chip* c = ChipAt(0, 4);
    Ref<Chip> ref(c);
    Play();
    std::vector<float> speeds;
    bool stopped = false;
    while (ref && !(ChipAt(0, 0) == c && !c->move)) {
        Frames(1);
        if (!c->move && ChipAt(0, 0) != c) stopped = true;
        speeds.push_back(c->velocity);
        ASSERT_LT(speeds.size(), 200u);
    }
    EXPECT_FALSE(stopped) << "the chip came to rest between slots";
    ASSERT_GE(speeds.size(), 3u);
    EXPECT_NEAR(speeds.front(), 3 + 20.0f / 60, 1e-4);
    for (size_t i = 1; i + 1 < speeds.size(); ++i)
        EXPECT_GT(speeds[i], speeds[i - 1]);
    EXPECT_EQ(speeds.back(), 0);  // landed
    EXPECT_EQ(c->movementID, 1);
    EXPECT_EQ(session().gravity, 0);
    EXPECT_EQ(field().field->chips(0, 0), 0);
    EXPECT_EQ(field().field->chips(0, 4), -1);
}

// A chip above an occupied slot, with both diagonals below it free and in shadow.
class SlideTest : public GravityTest {
  protected:
    // Runs the slide `rounds` times and counts where the chip ended: left, right, elsewhere.
    std::array<int, 3> Slides(int rounds) {
        std::array<int, 3> ends{};
        Chip* c = ChipAt(1, 1);
        Play();
        for (int i = 0; i < rounds; ++i) {
            Place(c, 1, 1);
            Frames(1);
            if (!RunUntil([&] { return Settled(); }, 5)) break;
            ++ends[ChipAt(0, 0) == c ? 0 : ChipAt(2, 0) == c ? 1 : 2];
        }
        return ends;
    }
};

TEST_F(SlideTest, EitherDiagonalIsTakenWithEqualChance) {
    BoardLayout layout{
        .chips = {".R.", ".G."},
        .generators = false,  // every slot is in shadow
    };
    ASSERT_TRUE(Build(layout));
    auto ends = Slides(200);
    EXPECT_EQ(ends[2], 0);
    EXPECT_EQ(ends[0] + ends[1], 200);
    // A fair coin over 200 throws stays within 70..130 far beyond any seed's luck.
    EXPECT_GT(ends[0], 70);
    EXPECT_GT(ends[1], 70);
}

TEST_F(SlideTest, TwoWallsAroundACornerCloseThatDiagonal) {
    BoardLayout layout{.chips = {".R.", ".G."}, .generators = false, .edit = [](LevelProfile& l) {
                           l.SetWallV(0, 0, true);  // between columns 0 and 1, on both rows
                           l.SetWallV(0, 1, true);
                       }};
    ASSERT_TRUE(Build(layout));
    auto ends = Slides(20);
    EXPECT_EQ(ends[0], 0);
    EXPECT_EQ(ends[1], 20);
}

TEST_F(GravityTest, NoSlideIntoALitSlot) {
    BoardLayout layout{.chips = {".R.", ".G."}, .generators = false};
    ASSERT_TRUE(Build(layout));
    SlotAt(0, 0)->slotGravity->shadow = false;  // as if a generator's chain reached it
    Chip* r = ChipAt(1, 1);
    SlotAt(1, 1)->slotGravity->GravityReaction();  // the board is not playing yet: nothing
    EXPECT_EQ(ChipAt(1, 1), r);
    session().EnterPhase(LevelPhase::Playing);
    for (int i = 0; i < 10; ++i) {
        Place(r, 1, 1);
        SlotAt(1, 1)->slotGravity->GravityReaction();
        EXPECT_EQ(ChipAt(2, 0), r);
    }
}

TEST_F(GravityTest, ABlockShadowsTheSlotsUnderItUntilItBreaks) {
    BoardLayout layout{.chips = {"...", "...", "..."}, .blocks = {"000", "010", "000"}};
    ASSERT_TRUE(Build(layout));
    EXPECT_TRUE(SlotAt(1, 0)->GetShadow());
    EXPECT_FALSE(SlotAt(0, 0)->GetShadow());
    EXPECT_FALSE(SlotAt(1, 2)->GetShadow());
    SlotAt(1, 1)->block->BlockCrush(true);
    EXPECT_FALSE(SlotAt(1, 0)->GetShadow());
    EXPECT_FALSE(SlotAt(1, 1)->GetShadow());
}

TEST_F(GravityTest, AWallStopsTheFallAndShadowsWhatLiesBelow) {
    BoardLayout layout{
        .chips = {"R", ".", "."},
        .edit = [](LevelProfile& l) { l.SetWallH(0, 0, true); },  // under the top cell
    };
    ASSERT_TRUE(Build(layout));
    EXPECT_FALSE(SlotAt(0, 2)->GetShadow());
    EXPECT_TRUE(SlotAt(0, 1)->GetShadow());
    Play();
    Frames(60);
    EXPECT_NE(ChipAt(0, 2), nullptr);
    EXPECT_EQ(ChipAt(0, 1), nullptr);
    EXPECT_EQ(ChipAt(0, 0), nullptr);
}

TEST_F(GravityTest, GravityRightHandsChipsToTheRight) {
    BoardLayout layout{.chips = {"R.."}, .generators = false, .edit = [](LevelProfile& l) {
                           for (int x = 0; x < 3; ++x)
                               l.SetGravity(x, 0, 3);
                       }};
    ASSERT_TRUE(Build(layout));
    EXPECT_EQ(SlotAt(1, 0)->slotGravity->fallingDirection, Side::Left);
    Chip* c = ChipAt(0, 0);
    Play();
    ASSERT_TRUE(RunUntil([&] { return ChipAt(2, 0) == c && Settled(); }, 5));
}

TEST_F(GravityTest, GeneratorsDropAChipAtMostEveryPointOneFiveSeconds) {
    BoardLayout layout{.chips = {".", ".", ".", ".", ".", "."}};
    ASSERT_TRUE(Build(layout));
    Play();
    Frames(1);
    Chip* first = ChipAt(0, 5);
    ASSERT_NE(first, nullptr);
    Vec3 top = SlotAt(0, 5)->gameObject().position();
    EXPECT_NEAR(first->gameObject().position().y, top.y + 0.4f, 0.05f);
    std::vector<double> made{Time::timeExact()};
    Ref<Chip> last(first);
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        Chip* c = ChipAt(0, 5);
        if (c && c != last.get()) {
            made.push_back(Time::timeExact());
            last = c;
        }
    }
    ASSERT_GE(made.size(), 5u);
    for (size_t i = 1; i < made.size(); ++i)
        EXPECT_GE(made[i] - made[i - 1], 0.15 - 1e-6);
    EXPECT_EQ(world().Count<Chip>(), 6u);  // the column is full and generation stopped
}

TEST_F(GravityTest, GeneratorsMakeStonesBySharePlainChipsOtherwise) {
    for (float portion : {0.0f, 1.0f}) {
        BoardLayout layout{.chips = {".", ".", "."},
                           .edit = [portion](LevelProfile& l) { l.buttonPortion = portion; }};
        ASSERT_TRUE(Build(layout));
        Play();
        ASSERT_TRUE(RunUntil([&] { return world().Count<Chip>() == 3 && Settled(); }, 10));
        EXPECT_EQ(world().Count<StoneChip>(), portion > 0 ? 3u : 0u) << portion;
        session().EnterPhase(LevelPhase::Idle);
    }
}

TEST_F(GravityTest, ASugarDropComesFirstWhenNoneIsOnTheBoard) {
    BoardLayout layout{.chips = {".", ".", "."}, .edit = [](LevelProfile& l) {
                           l.target = FieldTarget::SugarDrop;
                           l.targetSugarDropsCount = 2;
                       }};
    ASSERT_TRUE(Build(layout));
    session().creatingSugarDropsCount = 2;
    Play();
    Frames(1);
    ASSERT_NE(ChipAt(0, 2), nullptr);
    EXPECT_EQ(ChipAt(0, 2)->chipType, "SugarChip");
    EXPECT_EQ(session().creatingSugarDropsCount, 1);
    // With one on the board and the moves all left, the next chips are plain.
    ASSERT_TRUE(RunUntil([&] { return world().Count<Chip>() == 3 && Settled(); }, 10));
    EXPECT_EQ(SugarChip::live_count(), 1);
}

TEST_F(GravityTest, ATeleportWaitsForItsTargetToBeFree) {
    // The bottom of column 0 sends its chip to the top of column 1.
    BoardLayout layout{
        .chips = {".G", "RB"},
        .generators = false,
        .edit = [](LevelProfile& l) { l.SetTeleport(0, 1, 2); },  // code 2: row 0, x 1
    };
    ASSERT_TRUE(Build(layout));
    ASSERT_TRUE(SlotAt(0, 0)->slotTeleport);
    EXPECT_EQ(SlotAt(0, 0)->slotTeleport->target.get(), SlotAt(1, 1));
    EXPECT_TRUE(SlotAt(1, 1)->teleportTarget);
    Chip* r = ChipAt(0, 0);
    Play();
    Frames(30);
    EXPECT_EQ(ChipAt(0, 0), r);
    world().DestroyImmediate(&ChipAt(1, 0)->gameObject());
    ASSERT_TRUE(RunUntil([&] { return ChipAt(1, 1) == r && r->can_move; }, 5));
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    EXPECT_EQ(r->gameObject().localScale().x, 1);
}

}  // namespace
}  // namespace cf::test

// The chip's own motion: the knock-back of an explosion, and landing.

#include <gtest/gtest.h>

#include "board/slot.h"
#include "chips/chip.h"
#include "session/animation_assistant.h"
#include "session/session_assistant.h"
#include "support/board_fixture.h"

namespace cf::test {
namespace {

class ChipMotionTest : public BoardTest {};

TEST_F(ChipMotionTest, AnExplosionPushesChipsAwayAndTheySpringBackToTheirSlots) {
    BoardLayout layout{.chips = {"RGB", "GBR", "BRG"}, .generators = false};
    ASSERT_TRUE(Build(layout));
    session().EnterPhase(LevelPhase::Playing);
    Chip* near = ChipAt(2, 1);
    Chip* far = ChipAt(0, 0);
    const Vec3 home = SlotAt(2, 1)->gameObject().position();
    AnimationAssistant::main()->Explode(SlotAt(1, 1)->gameObject().position(), 0.9f, 300);
    EXPECT_NE(near->impulse, Vec3{});
    EXPECT_EQ(far->impulse, Vec3{}) << "beyond the radius";
    Frames(2);
    EXPECT_GT(near->gameObject().position().x, home.x);
    EXPECT_GT(session().gravity, 0) << "a pushed chip counts as moving";
    ASSERT_TRUE(RunUntil([&] { return near->impulse == Vec3{}; }, 10));
    EXPECT_EQ(near->gameObject().position(), home);
    EXPECT_FALSE(near->move);
    EXPECT_EQ(session().gravity, 0);
    EXPECT_EQ(ChipAt(2, 1), near);
}

TEST_F(ChipMotionTest, TheInstantSwapExchangesTwoChipsAndTheyGlideOver) {
    BoardLayout layout{.chips = {"RG"}, .generators = false};
    ASSERT_TRUE(Build(layout));
    session().EnterPhase(LevelPhase::Playing);
    Chip* r = ChipAt(0, 0);
    Chip* g = ChipAt(1, 0);
    AnimationAssistant::main()->SwapTwoItemNow(r, g);
    EXPECT_EQ(ChipAt(1, 0), r);
    EXPECT_EQ(ChipAt(0, 0), g);
    EXPECT_EQ(r->movementID, 1);
    EXPECT_EQ(g->movementID, 2);
    EXPECT_EQ(session().animate, 0);
    ASSERT_TRUE(
        RunUntil([&] { return !r->move && session().gravity == 0 && r->movementID > 2; }, 5));
    EXPECT_EQ(r->gameObject().position(), SlotAt(1, 0)->gameObject().position());
    AnimationAssistant::main()->SwapTwoItemNow(r, r);  // refused: one chip
    EXPECT_EQ(ChipAt(1, 0), r);
}

TEST_F(ChipMotionTest, AChipThatMayNotTravelStillLandsAtItsSlot) {
    // A powerup planted over a falling chip keeps the fall's state but may not move until it is
    // set off; if it never is, holding the gravity gate would freeze the whole board.
    BoardLayout layout{.chips = {"RGB"}, .generators = false};
    ASSERT_TRUE(Build(layout));
    session().EnterPhase(LevelPhase::Playing);
    Chip* c = ChipAt(1, 0);
    c->move = true;
    c->SetGravity(true);
    c->can_move = false;
    ASSERT_EQ(session().gravity, 1);
    Frames(2);
    EXPECT_FALSE(c->move);
    EXPECT_EQ(session().gravity, 0);
}

}  // namespace
}  // namespace cf::test

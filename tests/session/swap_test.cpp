// Player swaps: a swap that matches stays and uses a move, one that does not swings back, a
// powerup pair mixes; and the swipe that asks for them.

#include <gtest/gtest.h>

#include "board/slot.h"
#include "platform/camera.h"
#include "play_fixture.h"

namespace cf::test {
namespace {

class SwapTest : public PlayTest {};

TEST_F(SwapTest, AMatchingSwapUsesAMoveAndLeavesItsPowerupWhereTheSwappedChipStands) {
    BoardLayout layout{.chips = {"GBRY", "RRGR"}, .generators = false};
    ASSERT_TRUE(Play(layout));
    const int moves = session().movesCount;
    Swipe(2, 1, Side::Bottom);
    EXPECT_EQ(session().movesCount, moves - 1);
    EXPECT_EQ(session().swapEvent, 1);
    EXPECT_TRUE(sounds().Played("SwapSuccess"));
    EXPECT_EQ(Rows()[1][2], 'v');  // the red line of four became a column bomb here
    EXPECT_FALSE(session().firstChipGeneration);
}

TEST_F(SwapTest, ASwapWithoutMatchSwingsBackAndUsesNoMove) {
    BoardLayout layout{.chips = {"GBR", "RGB"}, .generators = false};
    ASSERT_TRUE(Play(layout));
    Chip* a = ChipAt(0, 0);
    Chip* b = ChipAt(1, 0);
    const int moves = session().movesCount;
    Swipe(0, 0, Side::Right);
    EXPECT_EQ(session().movesCount, moves);
    EXPECT_EQ(session().swapEvent, 0);
    EXPECT_TRUE(sounds().Played("SwapFailed"));
    EXPECT_EQ(ChipAt(0, 0), a);
    EXPECT_EQ(ChipAt(1, 0), b);
    EXPECT_EQ(a->gameObject().localPosition(), Vec3{});
    // Two ids at the end of the leg there, two at the end of the way back, and no landing.
    EXPECT_EQ(session().lastMovementId, 4);
    EXPECT_EQ(b->movementID, 4);
    EXPECT_EQ(session().animate, 0);
    EXPECT_FALSE(animation().swaping);

    // Forced, it stays and counts.
    animation().SwapTwoItem(a, b, true);
    Rest();
    EXPECT_EQ(ChipAt(1, 0), a);
    EXPECT_EQ(session().movesCount, moves - 1);
}

TEST_F(SwapTest, SwapsAreRefusedWhenTheyCannotBeMade) {
    BoardLayout layout{.chips = {"GBR", "RG."},
                       .blocks = {"000", "001"},
                       .generators = false,
                       .edit = [](LevelProfile& l) { l.moveCount = 1; }};
    ASSERT_TRUE(Play(layout));
    const int events = session().eventCount;
    Swipe(1, 0, Side::Right);   // towards a blocked cell without a chip
    Swipe(0, 0, Side::Bottom);  // off the board
    EXPECT_EQ(session().eventCount, events) << "no swap ran";
    session().movesCount = 0;  // the limit is spent
    Swipe(0, 0, Side::Right);
    EXPECT_EQ(session().eventCount, events);
}

TEST_F(SwapTest, APowerupPairMixesInsteadOfSwappingBack) {
    BoardLayout layout{.chips = {"GBR", "aaB"}, .generators = false};
    ASSERT_TRUE(Play(layout));
    Ref<Chip> target = ChipAt(1, 0);
    const int moves = session().movesCount;
    Swipe(0, 0, Side::Right);
    EXPECT_EQ(session().movesCount, moves - 1);
    EXPECT_FALSE(sounds().Played("SwapFailed"));
    // The travelling bomb is taken and the one it landed on runs the mix: the two area bombs
    // crush the whole small board.
    EXPECT_FALSE(target);
    EXPECT_EQ(world().Count<Chip>(), 0u);
    EXPECT_FALSE(world().log().Contains("SimpleMix", LogLevel::Error));
}

// The swipe: a press on a cell and a drag past 5 % of the screen height.
class SwipeInputTest : public SwapTest {
  protected:
    void SetUp() override {
        SceneObject& o = world().CreateObject("Camera");
        o.SetPosition({0, 0, -10});
        camera = &o.AddComponent<Camera>();
        ControlAssistant::main()->controlCamera = camera;
        BoardLayout layout{.chips = {"GBRY", "RRGR"}, .generators = false};
        ASSERT_TRUE(Play(layout));
    }
    Vec2 Pixel(int x, int y) {
        return camera->WorldToScreenPoint(SlotAt(x, y)->gameObject().position());
    }
    void Drag(Vec2 from, Vec2 by, int frames = 5) {
        Input& in = world().input();
        in.SetMousePosition(from);
        in.PressMouse(0);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            in.SetMousePosition(from + by * (static_cast<float>(i) / frames));
            Frames(1);
        }
        in.ReleaseMouse(0);
        Frames(1);
        Rest();
    }
    Camera* camera = nullptr;
};

TEST_F(SwipeInputTest, ADragPastTheThresholdSwapsTowardsItsDirection) {
    const float threshold = 0.05f * world().screen().height;
    Drag(Pixel(2, 1), {3, -(threshold - 1)}, 30);  // held long, never far enough
    EXPECT_EQ(session().swapEvent, 0);
    Drag(Pixel(2, 1), {3, -(threshold + 2)});
    EXPECT_EQ(session().swapEvent, 1);
    EXPECT_EQ(Rows()[1][2], 'v');
}

TEST_F(SwipeInputTest, APressOverTheInterfaceDoesNothing) {
    world().input().SetPointerOverUITest([](int) { return true; });
    Drag(Pixel(2, 1), {0, -100});
    EXPECT_EQ(session().swapEvent, 0);
    world().input().SetPointerOverUITest({});
    // A later press beside the board does not revive the refused one.
    Drag({5, 5}, {0, 100});
    EXPECT_EQ(session().swapEvent, 0);
}

TEST_F(SwipeInputTest, NothingIsReadWhileTheGameIsFrozen) {
    Time::SetTimeScale(0);
    Drag(Pixel(2, 1), {0, -100});
    Time::SetTimeScale(1);
    Rest();
    EXPECT_EQ(session().swapEvent, 0);
}

}  // namespace
}  // namespace cf::test

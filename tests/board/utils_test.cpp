/*
 * Checks the arithmetic on board sides, the unordered pair of slot keys, the timer text and the
 * wait for a condition to hold. The first groups call plain functions. The wait needs a running
 * world: a test sets the host's condition and delay, starts the routine, advances frames and then
 * asks the handle whether it has finished.
 */
#include "board/utils.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "support/test_world.h"

namespace cf {
namespace {

const Side kAll[] = {Side::Null,     Side::Top,     Side::Bottom,      Side::Right,     Side::Left,
                     Side::TopRight, Side::TopLeft, Side::BottomRight, Side::BottomLeft};

TEST(SideTest, MirroringTwiceGivesTheSideBack) {
    for (Side s : kAll)
        EXPECT_EQ(Utils::MirrorSide(Utils::MirrorSide(s)), s) << SideName(s);
    EXPECT_EQ(Utils::MirrorSide(Side::TopLeft), Side::BottomRight);
}

TEST(SideTest, RotationWrapsAndNullCountsAsBeforeTop) {
    for (Side s : Utils::allSides) {
        EXPECT_EQ(Utils::RotateSide(s, 8), s);
        // A full turn backwards must also land on the same side, so negative steps have to wrap.
        EXPECT_EQ(Utils::RotateSide(s, -8), s);
    }
    EXPECT_EQ(Utils::RotateSide(Side::Null, 1), Side::Top);
    // Counting clockwise in eighths from Top at 0, Null stands at -1; one step back is -2, which
    // wraps to 6, Left.
    EXPECT_EQ(Utils::RotateSide(Side::Null, -1), Side::Left);
    EXPECT_EQ(Utils::RotateSide(Side::Bottom, 1), Side::BottomLeft);
    EXPECT_EQ(Utils::RotateSide(Side::Bottom, 2), Side::Left);
    EXPECT_EQ(Utils::RotateSide(Side::Bottom, -1), Side::BottomRight);
    EXPECT_EQ(Utils::RotateSide(Side::Top, 1), Side::TopRight);
}

TEST(SideTest, SlantedOffsetsAreTheirComponents) {
    for (Side d : Utils::slantedSides) {
        EXPECT_EQ(Utils::SideOffsetX(d), Utils::SideOffsetX(Utils::SideHorizontal(d)));
        EXPECT_EQ(Utils::SideOffsetY(d), Utils::SideOffsetY(Utils::SideVertical(d)));
        // Without these two checks, offsets that were all zero would satisfy the equalities above.
        EXPECT_NE(Utils::SideOffsetX(d), 0);
        EXPECT_NE(Utils::SideOffsetY(d), 0);
    }
    Side bad = static_cast<Side>(42);
    EXPECT_EQ(Utils::SideOffsetX(bad), 0);
    EXPECT_EQ(Utils::MirrorSide(bad), Side::Null);
    EXPECT_EQ(Utils::SideHorizontal(Side::Top), Side::Null);
}

TEST(PairTest, IsUnorderedInEqualityAndHash) {
    Pair a("3_4", "4_4"), b("4_4", "3_4");
    EXPECT_TRUE(a == b);
    // Equal pairs must hash alike, or the set lookup below could miss the swapped pair.
    EXPECT_EQ(a.Hash(), b.Hash());
    Pair same("5_5", "5_5");
    EXPECT_TRUE(same == Pair("5_5", "5_5"));
    // Both keys of the left pair occur in the right one, so a comparison that looked in one
    // direction only would wrongly call them equal.
    EXPECT_FALSE(same == Pair("5_5", "5_6"));
    EXPECT_FALSE(same == a);
    std::unordered_set<Pair> set{a};
    EXPECT_TRUE(set.count(b));
}

TEST(TimerFormatTest, RoundsUpToWholeSeconds) {
    // Fractions round up before the split into minutes, so 59.2 becomes 60 and reads 01:00.
    // Minutes run past 99 with no hours field, and negative time shows as zero.
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{0, "00:00"},    {0.1f, "00:01"},  {5, "00:05"}, {59.2f, "01:00"},
                 {3600, "60:00"}, {6000, "100:00"}, {-3, "00:00"}};
    for (auto& c : cases)
        EXPECT_EQ(Utils::ToTimerFormat(c.seconds), c.text) << c.seconds;
}

TEST(Vector3to2Test, DropsDepth) {
    Vec2 v = Utils::Vector3to2({1, 2, 3});
    EXPECT_EQ(v, Vec2(1, 2));
}

class WaitForTest : public test::WorldTest {
  protected:
    class Host : public Component {
      public:
        std::function<bool()> condition;
        float delay = 0;
        RoutineHandle Run() { return StartRoutine(Wrap(condition, delay)); }
        // Takes its arguments by value so that they live in the coroutine's frame while it is
        // suspended. Changing the host's fields after Run therefore doesn't affect a wait already
        // started.
        static Routine Wrap(std::function<bool()> c, float d) { co_await Utils::WaitFor(c, d); }
    };
    Host& host = world().CreateObject("Host").AddComponent<Host>();
};

TEST_F(WaitForTest, NeedsTheConditionHeldLongerThanTheDelay) {
    int calls = 0;
    host.condition = [&] { return ++calls > 0; };
    host.delay = 0.1f;  // six frames of 1/60 s make about 0.1 s
    RoutineHandle h = host.Run();
    Frames(6);
    EXPECT_FALSE(h.done());
    Frames(2);
    EXPECT_TRUE(h.done());
}

TEST_F(WaitForTest, ZeroDelayStillNeedsOneFrameThatHolds) {
    bool holds = false;
    host.condition = [&] { return holds; };
    RoutineHandle h = host.Run();
    // The delay keeps its default of 0, yet a condition that is false must still hold the routine
    // back.
    Frames(5);
    EXPECT_FALSE(h.done());
    holds = true;
    Frames(2);
    EXPECT_TRUE(h.done());
}

TEST_F(WaitForTest, ABreakStartsTheCountAgain) {
    int frame = 0;
    host.condition = [&] { return ++frame != 5; };  // breaks once, on its fifth look
    host.delay = 0.1f;
    RoutineHandle h = host.Run();
    // Ten frames are about 0.17 s, enough to finish had the break been ignored. Counting again
    // from the sixth look gives five frames, about 0.083 s; two more make about 0.117 s and pass
    // the delay.
    Frames(10);
    EXPECT_FALSE(h.done());
    Frames(2);
    EXPECT_TRUE(h.done());
}

TEST_F(WaitForTest, AlternatingConditionNeverFinishes) {
    bool flip = false;
    host.condition = [&] { return flip = !flip; };
    host.delay = 0.02f;  // more than one frame
    RoutineHandle h = host.Run();
    // Each true look lasts one frame, about 0.017 s, before the next resets it. Over ten seconds
    // the true frames would add up far beyond the delay, so this also shows that they are not
    // summed.
    Frames(600);
    EXPECT_FALSE(h.done());
}

}  // namespace
}  // namespace cf

#pragma once
// Side lists and operations, the timer text, the condition wait and the loading status text.

#include <array>
#include <functional>
#include <string>

#include "board/side.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace cf {

struct Utils {
    // Every loop over one of these walks it in this order; results depend on it.
    static constexpr std::array<Side, 8> allSides = {
        Side::Top,    Side::TopRight,   Side::Right, Side::BottomRight,
        Side::Bottom, Side::BottomLeft, Side::Left,  Side::TopLeft};
    static constexpr std::array<Side, 4> straightSides = {Side::Top, Side::Bottom, Side::Right,
                                                          Side::Left};
    static constexpr std::array<Side, 4> slantedSides = {Side::TopLeft, Side::TopRight,
                                                         Side::BottomRight, Side::BottomLeft};

    // Values outside 1..8 give 0 or Null, never an error.
    static int SideOffsetX(Side s);
    static int SideOffsetY(Side s);
    static Side MirrorSide(Side s);
    static Side SideHorizontal(Side s);
    static Side SideVertical(Side s);
    // Turned by `steps` eighths of a turn, clockwise for positive steps. Null counts as the
    // position before Top, so Null turned by 1 is Top and by -1 is Left.
    static Side RotateSide(Side s, int steps);
    static bool IsStraight(Side s);

    // "mm:ss" of the seconds rounded up; negative times show as 00:00.
    static std::string ToTimerFormat(float seconds);

    // Ends once `condition` has held without a break for longer than `delay` seconds of game
    // time. A delay of 0 still needs one frame in which the condition holds.
    static Routine WaitFor(std::function<bool()> condition, float delay);
    // A lambda that owns something must be named before the co_await (see routine.h).
    template <OwningClosureTemporary F>
    static Routine WaitFor(F&&, float) = delete;

    // The text the loading page shows while the board is built.
    static std::string& waitingStatus();

    static Vec2 Vector3to2(Vec3 v) { return {v.x, v.y}; }
};

}  // namespace cf

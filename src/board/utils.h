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

    // Values outside 1..8 give 0 or Null, never an error. In the header: the match analysis and
    // the falling rules ask for them for every cell they look at.
    static constexpr int SideOffsetX(Side s) {
        switch (s) {
            case Side::Right:
            case Side::TopRight:
            case Side::BottomRight:
                return 1;
            case Side::Left:
            case Side::TopLeft:
            case Side::BottomLeft:
                return -1;
            default:
                return 0;
        }
    }
    static constexpr int SideOffsetY(Side s) {
        switch (s) {
            case Side::Top:
            case Side::TopRight:
            case Side::TopLeft:
                return 1;
            case Side::Bottom:
            case Side::BottomRight:
            case Side::BottomLeft:
                return -1;
            default:
                return 0;
        }
    }
    static constexpr Side MirrorSide(Side s) {
        switch (s) {
            case Side::Top:
                return Side::Bottom;
            case Side::Bottom:
                return Side::Top;
            case Side::Right:
                return Side::Left;
            case Side::Left:
                return Side::Right;
            case Side::TopRight:
                return Side::BottomLeft;
            case Side::BottomLeft:
                return Side::TopRight;
            case Side::TopLeft:
                return Side::BottomRight;
            case Side::BottomRight:
                return Side::TopLeft;
            default:
                return Side::Null;
        }
    }
    static constexpr Side SideHorizontal(Side s) {
        int dx = SideOffsetX(s);
        return dx > 0 ? Side::Right : dx < 0 ? Side::Left : Side::Null;
    }
    static constexpr Side SideVertical(Side s) {
        int dy = SideOffsetY(s);
        return dy > 0 ? Side::Top : dy < 0 ? Side::Bottom : Side::Null;
    }
    // Turned by `steps` eighths of a turn, clockwise for positive steps. Null counts as the
    // position before Top, so Null turned by 1 is Top and by -1 is Left.
    static constexpr Side RotateSide(Side s, int steps) {
        int i = -1;
        for (int k = 0; k < 8; ++k)
            if (allSides[k] == s) i = k;
        int j = ((i + steps) % 8 + 8) % 8;
        return allSides[j];
    }
    static constexpr bool IsStraight(Side s) {
        return s == Side::Top || s == Side::Bottom || s == Side::Right || s == Side::Left;
    }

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

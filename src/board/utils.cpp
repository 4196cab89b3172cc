/*
 * Holds the out-of-line helpers: side names, timer text, a routine that waits for a condition to
 * hold, and a status text kept per World.
 */
#include "board/utils.h"

#include <cmath>

#include "platform/clock.h"
#include "platform/world.h"

namespace cf {

const char* SideName(Side s) {
    switch (s) {
        case Side::Null:
            return "Null";
        case Side::Top:
            return "Top";
        case Side::Bottom:
            return "Bottom";
        case Side::Right:
            return "Right";
        case Side::Left:
            return "Left";
        case Side::TopRight:
            return "TopRight";
        case Side::TopLeft:
            return "TopLeft";
        case Side::BottomRight:
            return "BottomRight";
        case Side::BottomLeft:
            return "BottomLeft";
    }
    return "Null";
}

// Rounding up comes before the split, so 59.2 becomes 60 and reads 01:00. Minutes are not capped:
// 6000 seconds give 100:00.
std::string Utils::ToTimerFormat(float seconds) {
    // A clock that ran a frame past zero, or bad input, reads as 00:00 rather than "-1:59".
    double t = std::isfinite(seconds) ? std::ceil(static_cast<double>(seconds)) : 0.0;
    if (t < 0) t = 0;
    long long total = static_cast<long long>(t);
    long long minutes = total / 60;
    long long secs = total - minutes * 60;
    auto two = [](long long n) {
        std::string s = std::to_string(n);
        return s.size() == 1 ? "0" + s : s;
    };
    return two(minutes) + ":" + two(secs);
}

Routine Utils::WaitFor(std::function<bool()> condition, float delay) {
    float held = 0;
    // The comparison is strict, so a delay of 0 still enters the loop. One frame with a false
    // condition sets the count back to zero; with a delay of 0.1 and frames of 0.04, three holding
    // frames in a row end it.
    while (!(held > delay)) {
        held = condition() ? held + Time::deltaTime() : 0;
        co_await NextFrame();
    }
}

namespace {
struct UtilsStatics {
    std::string waitingStatus;
};
}  // namespace

std::string& Utils::waitingStatus() {
    return World::Current().Get<UtilsStatics>().waitingStatus;
}

}  // namespace cf

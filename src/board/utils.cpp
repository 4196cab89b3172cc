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

int Utils::SideOffsetX(Side s) {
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

int Utils::SideOffsetY(Side s) {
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

Side Utils::MirrorSide(Side s) {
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

Side Utils::SideHorizontal(Side s) {
    int dx = SideOffsetX(s);
    return dx > 0 ? Side::Right : dx < 0 ? Side::Left : Side::Null;
}

Side Utils::SideVertical(Side s) {
    int dy = SideOffsetY(s);
    return dy > 0 ? Side::Top : dy < 0 ? Side::Bottom : Side::Null;
}

Side Utils::RotateSide(Side s, int steps) {
    int i = -1;
    for (int k = 0; k < 8; ++k)
        if (allSides[k] == s) i = k;
    int j = ((i + steps) % 8 + 8) % 8;
    return allSides[j];
}

bool Utils::IsStraight(Side s) {
    return s == Side::Top || s == Side::Bottom || s == Side::Right || s == Side::Left;
}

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

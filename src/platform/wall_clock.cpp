/*
 * Turns the system's UTC time and current zone offset into ticks.
 */
#include "platform/wall_clock.h"

#include <chrono>
#include <ctime>

namespace cf {

Ticks SystemWallClock::UtcNow() const {
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // 100 ns make one tick; 250 ns past the epoch adds 2.
    return kUnixEpochTicks + ns / 100;
}

Ticks SystemWallClock::LocalOffset() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Positive east of Greenwich, daylight saving included: 3600 s gives 36,000,000,000 ticks.
    return static_cast<Ticks>(local.tm_gmtoff) * kTicksPerSecond;
}

}  // namespace cf

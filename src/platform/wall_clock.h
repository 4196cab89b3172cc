#pragma once
// The calendar clock: current UTC time and the local UTC offset. Game logic reads it through
// the world so that tests can set the time (lives regenerate on it).

#include <cstdint>

namespace cf {

// 100-nanosecond ticks since 0001-01-01 00:00:00, the unit saved profiles store.
using Ticks = int64_t;
constexpr Ticks kTicksPerSecond = 10'000'000;
constexpr Ticks kTicksPerMinute = 60 * kTicksPerSecond;
// Ticks from 0001-01-01 to 1970-01-01.
constexpr Ticks kUnixEpochTicks = 621'355'968'000'000'000;

class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual Ticks UtcNow() const = 0;
    // Local time minus UTC, in ticks.
    virtual Ticks LocalOffset() const = 0;
    Ticks LocalNow() const { return UtcNow() + LocalOffset(); }
};

// The machine's clock and time zone.
class SystemWallClock final : public WallClock {
  public:
    Ticks UtcNow() const override;
    Ticks LocalOffset() const override;
};

// A clock that stands where it is set; tests and the simulator move it by hand.
class FixedWallClock final : public WallClock {
  public:
    explicit FixedWallClock(Ticks utc = kUnixEpochTicks + 1'800'000'000LL * kTicksPerSecond,
                            Ticks offset = 0)
        : utc_(utc), offset_(offset) {}
    Ticks UtcNow() const override { return utc_; }
    Ticks LocalOffset() const override { return offset_; }
    void Set(Ticks utc) { utc_ = utc; }
    void Advance(Ticks delta) { utc_ += delta; }
    void SetOffset(Ticks offset) { offset_ = offset; }

  private:
    Ticks utc_;
    Ticks offset_;
};

}  // namespace cf

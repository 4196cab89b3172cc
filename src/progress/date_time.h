#pragma once
// A moment as the saved profile keeps it: 100-nanosecond ticks since 0001-01-01 00:00:00 and
// the clock they are read on. Saved as one packed 64-bit number: bits 0-61 the ticks, bits 62-63
// the kind (00 unspecified, 01 UTC, 10 local). A local time is packed as the UTC moment it
// stands for and turned back with the UTC offset of the moment it is read.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/wall_clock.h"

namespace cf {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    Ticks ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    // 9999-12-31 23:59:59.9999999, the last moment a date-time can name.
    static constexpr Ticks kMaxTicks = 3'155'378'975'999'999'999;

    static DateTime Utc(Ticks t) { return {t, DateTimeKind::Utc}; }
    static DateTime Local(Ticks t) { return {t, DateTimeKind::Local}; }
    // Now, on the calendar clock of the current world.
    static DateTime UtcNow();
    static DateTime Now();

    DateTime operator+(Ticks span) const { return {ticks + span, kind}; }

    int64_t ToBinary(Ticks localOffset) const;
    // With the current world's UTC offset.
    int64_t ToBinary() const;
    // Nothing when the number names no moment (ticks beyond the last day of 9999).
    static std::optional<DateTime> FromBinary(int64_t packed, Ticks localOffset);
    static std::optional<DateTime> FromBinary(int64_t packed);

    std::string ToString() const;           // "2026-01-15 08:30:00"
    std::string ToShortDateString() const;  // "2026-01-15"
    // ISO 8601: "2026-01-15T08:30:00Z" for UTC, without the "Z" for other kinds.
    std::string ToIsoString() const;

    // Moments compare by their ticks only, whatever their kind.
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a.ticks <=> b.ticks;
    }
};

}  // namespace cf

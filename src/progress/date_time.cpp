/*
 * Packs moments into 64-bit numbers, unpacks them and prints them as dates. The overloads without
 * an offset ask the current world's wall clock for it and pass it on, so the conversion itself
 * depends on its arguments alone. Both directions must agree on how a local time near year 1 wraps
 * below the tick ceiling. The three text forms share one formatter, which turns ticks into days
 * and seconds and derives the calendar date from the days.
 */
#include "progress/date_time.h"

#include <cstdio>

#include "platform/world.h"

namespace cf {

namespace {

constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr uint64_t kUtcFlag = 0x4000'0000'0000'0000ull;
constexpr uint64_t kLocalFlag = 0x8000'0000'0000'0000ull;
// Where the tick field wraps: a local time just after year 1 can stand for a UTC moment just
// before it, which is packed as ticks below this ceiling.
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;
constexpr Ticks kTicksPerDay = 24LL * 60 * kTicksPerMinute;

// Year, month, day of a count of days since 1970-01-01 (proleptic Gregorian calendar).
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    // Moves the origin to 0000-03-01. With years starting in March the leap day comes last, so
    // month lengths follow one formula. Day 0 becomes 719468: era 4, day 135080 of the era, year
    // 369 of it, day 306 of that year, month index 10, which gives 1970-01-01.
    z += 719468;
    // A 400-year era has 146097 days. Division truncates toward zero, so negative values are
    // shifted first to round down.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before, hence the extra 1.
    y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

std::string Format(Ticks ticks, bool withTime, char separator = ' ') {
    // Negative ticks print as the first moment, 0001-01-01 00:00:00.
    if (ticks < 0) ticks = 0;
    const int64_t days = ticks / kTicksPerDay;
    const int64_t secondsOfDay = (ticks % kTicksPerDay) / kTicksPerSecond;
    int64_t y;
    unsigned m, d;
    CivilFromDays(days - kUnixEpochTicks / kTicksPerDay, y, m, d);
    char buf[40];
    if (withTime)
        std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u%c%02lld:%02lld:%02lld",
                      static_cast<long long>(y), m, d, separator,
                      static_cast<long long>(secondsOfDay / 3600),
                      static_cast<long long>(secondsOfDay / 60 % 60),
                      static_cast<long long>(secondsOfDay % 60));
    else
        std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
    return buf;
}

}  // namespace

DateTime DateTime::UtcNow() {
    return Utc(World::Current().wallClock().UtcNow());
}

DateTime DateTime::Now() {
    return Local(World::Current().wallClock().LocalNow());
}

int64_t DateTime::ToBinary(Ticks localOffset) const {
    switch (kind) {
        case DateTimeKind::Local: {
            int64_t utc = ticks - localOffset;
            // One hour past midnight on the first day at offset +8h is -7h in UTC, stored as the
            // ceiling minus 7h, which keeps the sign out of the kind bits.
            if (utc < 0) utc += kTicksCeiling;
            return static_cast<int64_t>(static_cast<uint64_t>(utc) | kLocalFlag);
        }
        case DateTimeKind::Utc:
            return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kUtcFlag);
        case DateTimeKind::Unspecified:
            break;
    }
    return ticks;
}

int64_t DateTime::ToBinary() const {
    return ToBinary(World::Current().wallClock().LocalOffset());
}

std::optional<DateTime> DateTime::FromBinary(int64_t packed, Ticks localOffset) {
    const uint64_t bits = static_cast<uint64_t>(packed);
    int64_t t = static_cast<int64_t>(bits & kTicksMask);
    if (bits & kLocalFlag) {
        // Both local kinds (the second marks an hour that a clock change repeats).
        if (t > kTicksCeiling - kTicksPerDay) t -= kTicksCeiling;
        // The offset at reading applies: 08:30 packed at +8h is 00:30 UTC and reads as 01:30 at
        // +1h.
        t += localOffset;
        // A smaller offset than at packing can leave the time before year 1; adding a day keeps
        // the time of day, so -2h becomes 22:00 on the first day.
        if (t < 0) t += kTicksPerDay;
        if (t < 0 || t > kMaxTicks) return std::nullopt;
        return Local(t);
    }
    // The mask has already ruled out negative ticks, so only the upper bound needs a check.
    if (t > kMaxTicks) return std::nullopt;
    return DateTime{t, (bits & kUtcFlag) ? DateTimeKind::Utc : DateTimeKind::Unspecified};
}

std::optional<DateTime> DateTime::FromBinary(int64_t packed) {
    return FromBinary(packed, World::Current().wallClock().LocalOffset());
}

std::string DateTime::ToString() const {
    return Format(ticks, true);
}

std::string DateTime::ToShortDateString() const {
    return Format(ticks, false);
}

std::string DateTime::ToIsoString() const {
    return Format(ticks, true, 'T') + (kind == DateTimeKind::Utc ? "Z" : "");
}

}  // namespace cf

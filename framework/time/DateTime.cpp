/*
 * Turns instants of the system clock into calendar parts and works out weekdays. The two "now"
 * methods differ only in the kind they hand to FromTimePoint, which splits the instant into whole
 * seconds for the C library and a fraction it keeps itself.
 */
#include "framework/time/DateTime.h"

#include <ctime>

namespace KVKit {

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point time, DateTimeKind kind) {
    using namespace std::chrono;
    auto ticksSinceEpoch = duration_cast<duration<int64_t, std::ratio<1, 10000000>>>(time.time_since_epoch()).count();
    int64_t seconds = ticksSinceEpoch / 10000000;
    int64_t fraction = ticksSinceEpoch % 10000000;
    // Division truncates toward zero, so an instant before 1970 can leave a negative fraction. One
    // tick before the epoch gives 0 and -1, which becomes second -1 with fraction 9999999.
    if (fraction < 0) {
        fraction += 10000000;
        --seconds;
    }
    std::time_t raw = static_cast<std::time_t>(seconds);
    std::tm parts{};
    DateTime result;
    if (kind == DateTimeKind::Local) {
        localtime_r(&raw, &parts);
        result.OffsetMinutes = static_cast<int>(parts.tm_gmtoff / 60);
    } else {
        gmtime_r(&raw, &parts);
    }
    result.Year = parts.tm_year + 1900;
    result.Month = parts.tm_mon + 1;
    result.Day = parts.tm_mday;
    result.Hour = parts.tm_hour;
    result.Minute = parts.tm_min;
    result.Second = parts.tm_sec;
    result.Ticks = static_cast<int>(fraction);
    result.Kind = kind;
    return result;
}

DateTime DateTime::UtcNow() { return FromTimePoint(std::chrono::system_clock::now(), DateTimeKind::Utc); }
DateTime DateTime::Now() { return FromTimePoint(std::chrono::system_clock::now(), DateTimeKind::Local); }

int DateTime::DayOfWeek() const {
    // Sakamoto's method on the proleptic Gregorian calendar.
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    int y = Year - (Month < 3 ? 1 : 0);
    int m = (Month >= 1 && Month <= 12) ? Month : 1;
    // 2024-01-01 uses y = 2023: 2023 + 505 - 20 + 5 + 0 + 1 = 2514, remainder 1, Monday.
    return ((y + y / 4 - y / 100 + y / 400 + offsets[m - 1] + Day) % 7 + 7) % 7;
}

}  // namespace KVKit

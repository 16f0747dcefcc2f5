#pragma once
#include <chrono>
#include <cstdint>

namespace KVKit {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date and time of day with a 100-nanosecond fraction, as the text formatter prints it.
// Local values carry the zone offset that applied when they were taken.
struct DateTime {
    int Year = 1;
    int Month = 1;  // 1..12
    int Day = 1;    // 1..31
    int Hour = 0;   // 0..23
    int Minute = 0;
    int Second = 0;
    int Ticks = 0;  // fraction of the second in 100 ns units, 0..9'999'999
    DateTimeKind Kind = DateTimeKind::Unspecified;
    int OffsetMinutes = 0;  // east of UTC; meaningful for Local

    static DateTime UtcNow();
    static DateTime Now();
    static DateTime FromTimePoint(std::chrono::system_clock::time_point time, DateTimeKind kind = DateTimeKind::Utc);

    int Millisecond() const { return Ticks / 10000; }
    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const;
};

}  // namespace KVKit

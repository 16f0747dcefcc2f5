#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "framework/time/DateTime.h"
#include "framework/time/DateTimeTicks.h"

namespace Quintara::Campaign {

// Weekdays numbered as DateTime::DayOfWeek counts them.
enum class DayOfWeek { Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6 };

// The weekly events' clock: seasons run on the device's local clock time, kept as a tick count
// (100 ns units since 0001-01-01 00:00) of the clock time's own parts, without a zone. Shared by
// the surprise level and the erase-mode event. Main thread only.
class SeasonClock {
public:
    // A signed length of time in ticks.
    using Duration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    using NowSource = std::function<KVKit::DateTime()>;

    static constexpr std::int64_t TicksPerSecond = KVKit::DateTimeTicks::TicksPerSecond;
    static constexpr std::int64_t TicksPerDay = KVKit::DateTimeTicks::TicksPerDay;

    // The local now (DateTime::Now unless replaced).
    static KVKit::DateTime Now();
    // Replaces the local clock (tests, developer tools); null restores the device clock.
    static void SetNowSource(NowSource source);

    static std::int64_t ToTicks(const KVKit::DateTime& date);
    // Ticks below 0 count as 0; the result is of unspecified kind.
    static KVKit::DateTime FromTicks(std::int64_t ticks);
    static KVKit::DateTime AddTicks(const KVKit::DateTime& date, std::int64_t ticks);
    // b - a on the clock times' own parts.
    static Duration Between(const KVKit::DateTime& a, const KVKit::DateTime& b);
    static DayOfWeek WeekdayOf(const KVKit::DateTime& date);

    // 00:00 of the first given weekday strictly after the day of `from`: 1 to 7 days ahead.
    static KVKit::DateTime NextDayOfWeek(DayOfWeek day, const KVKit::DateTime& from);
    // The weekday of its member name in exact case ("Tuesday"); nothing for any other text.
    static std::optional<DayOfWeek> ParseDayOfWeek(std::string_view name);
};

}  // namespace Quintara::Campaign

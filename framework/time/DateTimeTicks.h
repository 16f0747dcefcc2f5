#pragma once
#include <cstdint>

#include "framework/time/DateTime.h"

namespace KVKit {

// Date-times as a count of 100-nanosecond ticks since 0001-01-01 00:00:00 of the proleptic
// Gregorian calendar, read from the date's own parts (no zone conversion): the form in which
// dates are kept in long preferences.
struct DateTimeTicks {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;

    static std::int64_t ToTicks(const KVKit::DateTime& date);
    // Ticks below 0 count as 0; the result carries no time-zone kind.
    static KVKit::DateTime FromTicks(std::int64_t ticks);
};

}  // namespace KVKit

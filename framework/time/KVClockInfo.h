#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/time/DateTime.h"
#include "framework/time/ITimeService.h"

namespace KVKit {

// A span of time in 100-nanosecond units, the resolution of DateTime.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// One named wall-clock interval. The derived values are computed against the current UTC time
// each time they are read.
class KVClockInfo {
public:
    // timeService: where "now" comes from; the system clock when null.
    KVClockInfo(std::string id, DateTime startTime, DateTime endTime,
                std::shared_ptr<const ITimeService> timeService = nullptr);

    std::string Id;
    DateTime StartTime;
    DateTime EndTime;

    TimeSpan RemainingTime() const;  // EndTime - now; negative after the end
    TimeSpan ElapsedTime() const;    // now - StartTime
    TimeSpan CycleTime() const;      // EndTime - StartTime
    // Elapsed seconds / cycle seconds, not clamped (above 1 after the end; NaN or infinite for
    // an empty cycle).
    double Progress() const;
    // The elapsed seconds within the current cycle: the clock repeats its cycle after the end.
    double ElapsedCycleTimeInSeconds() const;
    // The seconds left before the end, or after it the seconds left in the repeating cycle.
    double RemainingCycleTimeInSeconds() const;

    // The instant a date stands for, counted from the Unix epoch: local dates are moved by their
    // offset, unspecified dates are taken as UTC.
    static TimeSpan SinceEpoch(const DateTime& date);

private:
    TimeSpan Now() const;

    std::shared_ptr<const ITimeService> timeService_;
};

}  // namespace KVKit

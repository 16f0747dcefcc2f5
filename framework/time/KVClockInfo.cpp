/*
 * Computes how far a named interval has run by reducing each date to ticks since the Unix epoch
 * and subtracting. The time service is asked for "now" on each reading, so two calls in a row can
 * see different moments. After the end, the cycle methods fold the time back into the interval's
 * length.
 */
#include "framework/time/KVClockInfo.h"

#include <cmath>
#include <utility>

#include "framework/time/NativeTimeService.h"

namespace KVKit {
namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // For m above 2 the -3 becomes a huge unsigned value and the sum wraps back to m - 3, so March
    // gives 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

double Seconds(TimeSpan span) { return std::chrono::duration<double>(span).count(); }

}  // namespace

KVClockInfo::KVClockInfo(std::string id, DateTime startTime, DateTime endTime,
                         std::shared_ptr<const ITimeService> timeService)
    : Id(std::move(id)), StartTime(startTime), EndTime(endTime), timeService_(std::move(timeService)) {
    if (!timeService_) timeService_ = NativeTimeService::Instance();
}

TimeSpan KVClockInfo::SinceEpoch(const DateTime& date) {
    const std::int64_t days =
        DaysFromCivil(date.Year, static_cast<unsigned>(date.Month), static_cast<unsigned>(date.Day));
    std::int64_t seconds = days * 86400 + date.Hour * 3600 + date.Minute * 60 + date.Second;
    // Local 12:00 with an offset of 120 minutes is 10:00 UTC.
    if (date.Kind == DateTimeKind::Local) seconds -= static_cast<std::int64_t>(date.OffsetMinutes) * 60;
    return TimeSpan(seconds * 10'000'000 + date.Ticks);
}

TimeSpan KVClockInfo::Now() const { return SinceEpoch(timeService_->UtcNow()); }

TimeSpan KVClockInfo::RemainingTime() const { return SinceEpoch(EndTime) - Now(); }
TimeSpan KVClockInfo::ElapsedTime() const { return Now() - SinceEpoch(StartTime); }
TimeSpan KVClockInfo::CycleTime() const { return SinceEpoch(EndTime) - SinceEpoch(StartTime); }

double KVClockInfo::Progress() const { return Seconds(ElapsedTime()) / Seconds(CycleTime()); }

double KVClockInfo::ElapsedCycleTimeInSeconds() const {
    const double elapsed = Seconds(ElapsedTime());
    const double cycle = Seconds(CycleTime());
    // Before the start the elapsed time is negative and is returned as it is. With a cycle of 100
    // seconds, 250 elapsed seconds give 50.
    return elapsed < cycle ? elapsed : std::fmod(elapsed, cycle);
}

double KVClockInfo::RemainingCycleTimeInSeconds() const {
    const double remaining = Seconds(RemainingTime());
    if (remaining > 0) return remaining;
    // Reached at the end or later: 230 seconds into a cycle of 100, 30 have gone and 70 remain.
    return Seconds(CycleTime()) - ElapsedCycleTimeInSeconds();
}

}  // namespace KVKit

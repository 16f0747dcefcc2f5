/*
 * Converts between calendar parts and a single tick count by way of whole days. Both directions
 * count years from March, so the leap day falls at the end of a year, and work in 400-year eras of
 * 146097 days. Kind and offset play no part in either direction.
 */
#include "framework/time/DateTimeTicks.h"

namespace KVKit {

namespace {

// Days between 0001-01-01 and 1970-01-01.
constexpr std::int64_t kDaysToUnixEpoch = 719'162;

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // January and February belong to the year before in a count that starts in March.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970-01-01 counted from 0000-03-01: era 4 gives 584388 and doe
    // 135080, which leaves 0.
    return era * 146097 + doe - 719468;
}

}  // namespace

std::int64_t DateTimeTicks::ToTicks(const KVKit::DateTime& date) {
    const std::int64_t days = DaysFromCivil(date.Year, date.Month, date.Day) + kDaysToUnixEpoch;
    const std::int64_t seconds = days * 86'400 + date.Hour * 3'600 + date.Minute * 60 + date.Second;
    return seconds * TicksPerSecond + date.Ticks;
}

KVKit::DateTime DateTimeTicks::FromTicks(std::int64_t ticks) {
    if (ticks < 0) ticks = 0;
    const std::int64_t days = ticks / TicksPerDay;
    std::int64_t rest = ticks % TicksPerDay;
    // Moves the day count from 0001-01-01 to the March-based origin that the era arithmetic needs.
    const std::int64_t z = days - kDaysToUnixEpoch + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;

    KVKit::DateTime date;
    date.Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March = 0, so 10 and 11 are January and February, which take the
    // following year below.
    date.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.Year = static_cast<int>(yoe + era * 400 + (date.Month <= 2 ? 1 : 0));
    date.Hour = static_cast<int>(rest / (3'600 * TicksPerSecond));
    rest %= 3'600 * TicksPerSecond;
    date.Minute = static_cast<int>(rest / (60 * TicksPerSecond));
    rest %= 60 * TicksPerSecond;
    date.Second = static_cast<int>(rest / TicksPerSecond);
    date.Ticks = static_cast<int>(rest % TicksPerSecond);
    return date;
}

}  // namespace KVKit

/*
 * Converts between Unix seconds and UTC calendar fields by counting whole days from 1970-01-01 and
 * treating what is left as the time of day.
 */
#include "economy/vip/OfferTime.h"

#include <chrono>

namespace Quintara::Economy::Vip {

namespace {
constexpr std::int64_t kSecondsPerDay = 86400;

// Integer division rounds toward zero, so an inexact negative result needs one less: -1 / 86400
// gives 0 and becomes -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

KVKit::DateTime OfferTime::UtcDateTime(std::int64_t unixSeconds) {
    using namespace std::chrono;
    const std::int64_t days = FloorDiv(unixSeconds, kSecondsPerDay);
    // The floored day keeps this within 0 to 86399, also before 1970: -1 gives day -1 and second
    // 86399, which is 1969-12-31 23:59:59.
    const std::int64_t secondOfDay = unixSeconds - days * kSecondsPerDay;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    KVKit::DateTime result;
    result.Year = static_cast<int>(date.year());
    result.Month = static_cast<int>(static_cast<unsigned>(date.month()));
    result.Day = static_cast<int>(static_cast<unsigned>(date.day()));
    result.Hour = static_cast<int>(secondOfDay / 3600);
    result.Minute = static_cast<int>(secondOfDay / 60 % 60);
    result.Second = static_cast<int>(secondOfDay % 60);
    result.Kind = KVKit::DateTimeKind::Utc;
    return result;
}

std::int64_t OfferTime::UnixSecondsOf(const KVKit::DateTime& utcFields) {
    using namespace std::chrono;
    const year_month_day date{year{utcFields.Year}, month{static_cast<unsigned>(utcFields.Month)},
                              day{static_cast<unsigned>(utcFields.Day)}};
    // Days since 1970-01-01, negative before it. The fields 1970-01-02 01:00:00 give 1 day, then
    // 86400 + 3600 = 90000.
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    return days * kSecondsPerDay + utcFields.Hour * 3600 + utcFields.Minute * 60 + utcFields.Second;
}

}  // namespace Quintara::Economy::Vip

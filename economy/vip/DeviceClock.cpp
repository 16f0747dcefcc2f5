/*
 * Reads the time from the system and the offset from the local zone's rules at the given moment,
 * answering 0 when the conversion fails.
 */
#include "economy/vip/DeviceClock.h"

#include <ctime>

namespace Quintara::Economy::Vip {

std::int64_t SystemDeviceClock::NowUnixSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::int64_t SystemDeviceClock::UtcOffsetSeconds(std::int64_t unixSeconds) {
    const std::time_t at = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&at, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff);
}

}  // namespace Quintara::Economy::Vip

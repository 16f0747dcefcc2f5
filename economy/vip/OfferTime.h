#pragma once
#include <cstdint>

#include "framework/time/DateTime.h"

namespace Quintara::Economy::Vip {

// The offers count in Unix seconds (64-bit) on the device clock and store their dates as UTC
// fields, so that a change of time zone or summer time moves no offer's end.
struct OfferTime {
    // The UTC date and time of a Unix second.
    static KVKit::DateTime UtcDateTime(std::int64_t unixSeconds);
    // The Unix second of a stored date, whose fields are read as UTC whatever kind it carries.
    static std::int64_t UnixSecondsOf(const KVKit::DateTime& utcFields);
};

}  // namespace Quintara::Economy::Vip

#pragma once
#include <optional>
#include <string>

#include "framework/time/DateTime.h"
#include "framework/time/KVClockInfo.h"

namespace KVKit {

// Named wall-clock intervals that persist across launches.
class IKVRealWorldClocks {
public:
    virtual ~IKVRealWorldClocks() = default;
    // Adds the clock, or replaces the one of that id, saves every clock and returns the new one.
    virtual KVClockInfo SetClock(const std::string& id, const DateTime& startTime, const DateTime& endTime) = 0;
    // The same, from now (UTC) to now + offsetInSeconds; a non-finite offset, or one beyond
    // about 3000 years, throws ArgumentOutOfRangeException.
    virtual KVClockInfo SetClock(const std::string& id, double offsetInSeconds) = 0;
    // The clock, or nothing (logged) for an unknown id.
    virtual std::optional<KVClockInfo> GetClock(const std::string& id) = 0;
    // Removes the clock and saves; an unknown id is logged and changes nothing.
    virtual void RemoveClock(const std::string& id) = 0;
};

}  // namespace KVKit

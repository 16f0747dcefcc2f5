#pragma once
#include <cstdint>

namespace Quintara::Economy::Vip {

// The device's clock as the daily VIP reward reads it: now in Unix seconds and the local time's
// offset from UTC at a moment (it changes with the time zone and summer time).
class IDeviceClock {
public:
    virtual ~IDeviceClock() = default;
    virtual std::int64_t NowUnixSeconds() = 0;
    virtual std::int64_t UtcOffsetSeconds(std::int64_t unixSeconds) = 0;
};

// The system clock and the process's local time zone.
class SystemDeviceClock : public IDeviceClock {
public:
    std::int64_t NowUnixSeconds() override;
    std::int64_t UtcOffsetSeconds(std::int64_t unixSeconds) override;
};

}  // namespace Quintara::Economy::Vip

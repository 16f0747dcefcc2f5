#pragma once
#include "framework/time/DateTime.h"

namespace KVKit {

// The current time in UTC.
class ITimeService {
public:
    virtual ~ITimeService() = default;
    virtual DateTime UtcNow() const = 0;
};

}  // namespace KVKit

#pragma once
#include "persistence/dao/PowerupType.h"

namespace Quintara::Nonogram {

// The record of one opening of the powerup carousel.
class IPowerupAnalyticsLogger {
public:
    virtual ~IPowerupAnalyticsLogger() = default;
    virtual void MarkPowerupAsUsed(PowerupType type) = 0;
};

}  // namespace Quintara::Nonogram

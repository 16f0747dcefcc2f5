#pragma once
#include "persistence/dao/PowerupType.h"

namespace Quintara::Nonogram {

// The record of one opening of the powerup carousel.
class IPowerupAnalyticsLogger {
public:
    virtual ~IPowerupAnalyticsLogger() = default;
    virtual void MarkPowerupAsUsed(PowerupType type) = 0;
    // One more press of the carousel's info button.
    virtual void MarkPowerupInfoChecked() = 0;
    // Sends the record's event.
    virtual void LogAnalytics() = 0;
};

}  // namespace Quintara::Nonogram

#pragma once
#include <string>
#include <vector>

#include "framework/analytics/AnalyticsParameter.h"

namespace KVKit {

// Where analytics events go; the framework and the game hold the facade through this interface.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void SendEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& eventParameters) = 0;
};

}  // namespace KVKit

#pragma once
#include <string>
#include <vector>

namespace Quintara::Analytics {

// What the product-analytics sender lets through: these events and user properties only.
struct AmplitudeAnalyticsPermissions {
    static const std::vector<std::string>& EventsWhiteList();
    static const std::vector<std::string>& UserPropertiesWhiteList();
};

}  // namespace Quintara::Analytics

#pragma once
#include <string>
#include <vector>

namespace Quintara::Analytics {

// The product-analytics platform: the list that catalogue events are addressed to.
struct AmplitudeAnalytics {
    static const std::vector<std::string>& PLATFORM() {
        static const std::vector<std::string> platform = {"Amplitude"};
        return platform;
    }
};

}  // namespace Quintara::Analytics

#include "economy/ads/AdRequestConstants.h"

#include <algorithm>
#include <cmath>

namespace Quintara::Economy::Ads {

int AdRequestConstants::GetRequestWaitTime(int requestCount) {
    // A negative count cannot come from a controller; it waits the minimum.
    const int exponent = std::clamp(requestCount, 0, 15);
    const double power = std::pow(2.0, exponent) * static_cast<double>(MINIMUM_REQUEST_INTERVAL_MILISECONDS);
    const int wait = static_cast<int>(std::min(2147483646.0, power) + 0.5);
    return std::min(REQUEST_LIMIT_TIME_MILISECONDS, wait);
}

}  // namespace Quintara::Economy::Ads

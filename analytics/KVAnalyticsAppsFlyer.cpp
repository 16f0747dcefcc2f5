/*
 * Marks the adapter initialised with an empty parameter map and ignores user ids.
 */
#include "analytics/KVAnalyticsAppsFlyer.h"

namespace Quintara::Analytics {

void KVAnalyticsAppsFlyer::Initialize() {
    parameters.clear();
    initialized_ = true;
}

void KVAnalyticsAppsFlyer::SetUserId(const std::string&) {}

}  // namespace Quintara::Analytics

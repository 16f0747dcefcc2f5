#include "analytics/KVAnalyticsAppsFlyer.h"

namespace KVKit {

void KVAnalyticsAppsFlyer::Initialize() {
    parameters.clear();
    initialized_ = true;
}

void KVAnalyticsAppsFlyer::SetUserId(const std::string&) {}

}  // namespace KVKit

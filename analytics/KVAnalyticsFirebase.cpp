/*
 * Empties the parameter list, reserves its capacity and sets the initialised flag; user ids are
 * dropped.
 */
#include "analytics/KVAnalyticsFirebase.h"

namespace Quintara::Analytics {

void KVAnalyticsFirebase::Initialize() {
    parameters.clear();
    parameters.reserve(16);
    initialized_ = true;
}

void KVAnalyticsFirebase::SetUserId(const std::string&) {}

}  // namespace Quintara::Analytics

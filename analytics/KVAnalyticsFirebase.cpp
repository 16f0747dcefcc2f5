#include "analytics/KVAnalyticsFirebase.h"

namespace KVKit {

void KVAnalyticsFirebase::Initialize() {
    parameters.clear();
    parameters.reserve(16);
    initialized_ = true;
}

void KVAnalyticsFirebase::SetUserId(const std::string&) {}

}  // namespace KVKit

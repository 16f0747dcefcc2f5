#include "analytics/KVAnalyticsFacebook.h"

namespace KVKit {

void KVAnalyticsFacebook::Initialize() {
    parameters.clear();
    initialized_ = true;
}

void KVAnalyticsFacebook::SetUserId(const std::string&) {}

}  // namespace KVKit

/*
 * Clears the parameters and sets the initialised flag; a user id is dropped.
 */
#include "analytics/KVAnalyticsFacebook.h"

namespace Quintara::Analytics {

void KVAnalyticsFacebook::Initialize() {
    parameters.clear();
    initialized_ = true;
}

void KVAnalyticsFacebook::SetUserId(const std::string&) {}

}  // namespace Quintara::Analytics

/*
 * Gathers an event's parameters in call order, then renders them as log text or submits them
 * through the KVAnalytics singleton.
 */
#include "analytics/KVAnalyticsEvent.h"

#include "analytics/KVAnalytics.h"

namespace Quintara::Analytics {

KVAnalyticsEvent::KVAnalyticsEvent(int paramCount) {
    // A zero or negative count reserves nothing; cast to size_t, -1 would ask for an enormous
    // capacity.
    if (paramCount > 0) eventParameters.reserve(static_cast<size_t>(paramCount));
}

std::string KVAnalyticsEvent::ToString() const {
    return KVAnalytics::CreateEventLogString(EventName(), eventParameters);
}

void KVAnalyticsEvent::AddParameter(const std::string& key, const std::optional<std::string>& value) {
    eventParameters.emplace_back(key, value);
}

void KVAnalyticsEvent::Submit() const { KVAnalytics::Instance().SendEvent(EventName(), eventParameters); }

}  // namespace Quintara::Analytics

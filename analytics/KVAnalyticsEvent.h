#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/analytics/AnalyticsParameter.h"

namespace Quintara::Analytics {

// Base of the framework's own analytics events: a constant name and a list of text parameters.
class KVAnalyticsEvent {
public:
    explicit KVAnalyticsEvent(int paramCount);
    virtual ~KVAnalyticsEvent() = default;

    virtual std::string EventName() const = 0;
    // The event's log text (KVAnalytics::CreateEventLogString).
    virtual std::string ToString() const;

    // Appends a text parameter; a missing value is sent as "null".
    void AddParameter(const std::string& key, const std::optional<std::string>& value);
    // Hands the event to the analytics facade on its default platforms.
    void Submit() const;

    const std::vector<KVKit::AnalyticsParameter>& EventParameters() const { return eventParameters; }

protected:
    std::vector<KVKit::AnalyticsParameter> eventParameters;
};

}  // namespace Quintara::Analytics

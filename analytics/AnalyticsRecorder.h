#pragma once
#include <string>
#include <vector>

#include "framework/analytics/AnalyticsParameter.h"

namespace Quintara::Analytics {

// What the analytics facade was handed, in call order. The facade delivers nothing to any
// service; a recorder plugged into it lets tests and developer tools read what was sent.
class AnalyticsRecorder {
public:
    enum class Kind { Event, UserProperty, IncrementUserProperty, Screen, Purchase };

    struct Record {
        Kind kind;
        std::string name;  // event, property or screen name; purchase id
        std::vector<KVKit::AnalyticsParameter> parameters;
        std::vector<std::string> platforms;  // empty: the default platforms
        std::string value;                   // property value; currency code of a purchase
        double amount = 0;                   // increment; purchase amount
    };

    void Add(Record record) { records_.push_back(std::move(record)); }
    const std::vector<Record>& Records() const { return records_; }
    std::vector<Record> OfKind(Kind kind) const;
    void Clear() { records_.clear(); }

private:
    std::vector<Record> records_;
};

}  // namespace Quintara::Analytics

/*
 * Filters the recorded calls by kind, returning copies that keep the order of the calls.
 */
#include "analytics/AnalyticsRecorder.h"

namespace Quintara::Analytics {

std::vector<AnalyticsRecorder::Record> AnalyticsRecorder::OfKind(Kind kind) const {
    std::vector<Record> out;
    for (const auto& record : records_)
        if (record.kind == kind) out.push_back(record);
    return out;
}

}  // namespace Quintara::Analytics

#pragma once

namespace Quintara::Analytics {

// The play statistics of this edition: the cross-usage counter of the running app.
class NonogramStatisticsLogger {
public:
    void IncreaseCrossUsageCounter(int amount) { CrossUsage += amount; }
    void Dispose() {}

    int CrossUsage = 0;
};

}  // namespace Quintara::Analytics

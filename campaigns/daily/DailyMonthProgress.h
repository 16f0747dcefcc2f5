#pragma once
#include "framework/time/DateTime.h"

namespace Quintara::Campaign {

// The completed days of one month of the daily campaign against its length, and the medals they earn.
struct DailyMonthProgress {
    static constexpr int BronzeMedalMilestone = 7;
    static constexpr int SilverMedalMilestone = 14;
    static constexpr int GoldMedalMilestone = 21;

    int Year = 0;
    int Month = 0;
    // Completed levels of the month's package; 0 for a month after the current one or without a package.
    int Completed = 0;
    // Days of the month.
    int Total = 0;

    bool HasBronze() const { return Completed >= BronzeMedalMilestone; }
    bool HasSilver() const { return Completed >= SilverMedalMilestone; }
    bool HasGold() const { return Completed >= GoldMedalMilestone; }
    // Every day of the month completed.
    bool HasCrown() const { return Total > 0 && Completed >= Total; }
    // Completed / Total, 0 for an empty month.
    float Proportion() const { return Total > 0 ? static_cast<float>(Completed) / static_cast<float>(Total) : 0.0f; }
};

}  // namespace Quintara::Campaign

#pragma once
#include <memory>

#include "campaigns/ICampaignProgression.h"
#include "campaigns/daily/DailyLevelPurchase.h"
#include "campaigns/daily/DailyMonthProgress.h"
#include "framework/async/Task.h"
#include "framework/time/DateTime.h"

namespace Quintara::Nonogram {
class BaseLevelConfig;
}

namespace Quintara::Campaign {

// The daily campaign: one level a calendar day, one package a month from January 2017. Dates are
// local dates; only their year, month and day are read. Main thread only.
class IDailyCampaignProgression : public virtual ICampaignProgression {
public:
    using ICampaignProgression::GetPackageResourcesProvider;
    using ICampaignProgression::GoToLevelSelectScene;

    // The package of the month (its id "Dailies<year>_<MM>"), or null.
    virtual std::shared_ptr<PackageResourcesProvider> GetPackageResourcesProvider(int year, int month) const = 0;
    virtual std::shared_ptr<PackageResourcesProvider> GetPackageResourcesProvider(
        const KVKit::DateTime& date) const = 0;
    // Completed daily levels.
    virtual int GetCompletedLevelsCount() const = 0;
    // The levels of every month that has begun; the current month counts in full.
    virtual int GetTotalLevelsCount() const = 0;
    // Opens the puzzle on the date's level; nothing when the date has no loaded level.
    virtual KVKit::Task<void> GoToLevelScene(const KVKit::DateTime& date) = 0;
    // Opens the calendar on the date.
    virtual void GoToLevelSelectScene(const KVKit::DateTime& date) = 0;
    // The date's level, or null when its month has no package or the package has no loaded level
    // for that day.
    virtual std::shared_ptr<const Nonogram::BaseLevelConfig> GetLevelConfigOfDateTime(
        const KVKit::DateTime& date) const = 0;
    // Marks the date's level bought. With consumeCurrency the price is spent first: a balance that
    // does not cover it, or a price of 0 or less, refuses the purchase and nothing changes. A level
    // already bought stays as it is and nothing is spent.
    virtual DailyLevelPurchase BuyDailyLevel(const KVKit::DateTime& date, bool consumeCurrency) = 0;
    // The soft-currency price of a past day's level.
    virtual int GetDailyLevelPrice() const = 0;

    // The campaign's local now (its clock, injected in tests): what "today" is for every daily rule.
    virtual KVKit::DateTime Now() const = 0;
    // The completed days of the date's month: 0 for a month after the current one or without a
    // package.
    virtual DailyMonthProgress GetMonthProgress(const KVKit::DateTime& date) const = 0;
};

}  // namespace Quintara::Campaign

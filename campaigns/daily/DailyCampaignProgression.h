#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "campaigns/daily/DailyPurchaseRemoteConfig.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "framework/async/Task.h"

namespace Quintara::Economy::Ads {
class IRewardedAdController;
}

namespace Quintara::Campaign {

// The daily campaign over its content: a model of every month package (one a month from January
// 2017, in the configuration's order), the date of each, the count of completed daily levels and
// months, past days bought, and the calendar and puzzle scenes opened on a date. Create it with
// std::make_shared, then run Init once. Main thread only.
class DailyCampaignProgression : public virtual IDailyCampaignProgression,
                                 public std::enable_shared_from_this<DailyCampaignProgression> {
public:
    // The local time the campaign reads as now.
    using Clock = std::function<KVKit::DateTime()>;
    // Sends the user properties that follow the campaign's counters (the crown number, the total
    // finished levels); the game installs it, nothing is sent without it.
    using UserPropertiesHook = std::function<void(const DailyCampaignProgression&)>;

    static constexpr int BronzeMedalMilestone = DailyMonthProgress::BronzeMedalMilestone;
    static constexpr int SilverMedalMilestone = DailyMonthProgress::SilverMedalMilestone;
    static constexpr int GoldMedalMilestone = DailyMonthProgress::GoldMedalMilestone;
    static constexpr int PackageStartYear = 2017;
    static constexpr int MonthsInYear = 12;
    static constexpr int FirstDayOfMonth = 1;

    // Reads the price record; a null clock is the system's local time.
    explicit DailyCampaignProgression(std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider,
                                      Clock clock = nullptr);
    ~DailyCampaignProgression() override = default;

    static void SetUserPropertiesHook(UserPropertiesHook hook);

    // Builds the model of every month package that loads (one that does not is skipped and the
    // later ones take earlier months) and counts the progression. Always completes; a failure
    // outside one package is logged and leaves the campaign with what it built.
    KVKit::Task<void> Init();

    // ICampaignProgression
    std::shared_ptr<Content::CampaignConfig> CampaignConfig() const override;
    CampaignType Type() const override { return CampaignType::Daily; }
    std::shared_ptr<Content::ICampaignResourcesProvider> ResourcesProvider() const override {
        return resourcesProvider_;
    }
    int CurrentCompletedPackages() const override { return currentCompletedPackages_; }
    void SetCurrentCompletedPackages(int value) { currentCompletedPackages_ = value; }
    int TotalPackages() const override;
    std::shared_ptr<PackageResourcesProvider> GetPackageResourcesProvider(const std::string& packageId) const override;
    void MarkLevelAsCompleted(const std::string& levelId, const std::string& packageId) override;
    // Opens the calendar on today; the map arguments are ignored.
    void GoToCampaignScene(std::shared_ptr<SceneManagement::SceneArguments> args) override;
    // Opens the calendar on the day of the package's current level (the 1st without one).
    void GoToLevelSelectScene(std::shared_ptr<PackageResourcesProvider> package) override;
    void OpenCampaignPagedTutorial() override;
    void RefreshCurrentProgression() override;
    int GetPackageCost(const std::string&) const override { return -1; }
    void TryBuyPackage(const std::string&, std::function<void()>, std::function<void()>) override {}
    KVKit::DateTime GetPackageReleaseDate(const std::string&) const override { return KVKit::DateTime{}; }
    void Dispose() override;

    // IDailyCampaignProgression
    std::shared_ptr<PackageResourcesProvider> GetPackageResourcesProvider(int year, int month) const override;
    std::shared_ptr<PackageResourcesProvider> GetPackageResourcesProvider(const KVKit::DateTime& date) const override;
    int GetCompletedLevelsCount() const override { return cachedCompletedLevels_; }
    int GetTotalLevelsCount() const override;
    KVKit::Task<void> GoToLevelScene(const KVKit::DateTime& date) override;
    void GoToLevelSelectScene(const KVKit::DateTime& date) override;
    std::shared_ptr<const Nonogram::BaseLevelConfig> GetLevelConfigOfDateTime(
        const KVKit::DateTime& date) const override;
    DailyLevelPurchase BuyDailyLevel(const KVKit::DateTime& date, bool consumeCurrency) override;
    int GetDailyLevelPrice() const override { return purchaseConfig_.Price; }
    KVKit::DateTime Now() const override;
    DailyMonthProgress GetMonthProgress(const KVKit::DateTime& date) const override;

    // "Dailies<year>_<MM>".
    static std::string GetDailyPackageId(int year, int month);
    static std::string GetDailyPackageId(const KVKit::DateTime& date);
    // The day of the package's month read from its id; the zero date for an id without a month.
    static KVKit::DateTime GetDateForPackage(const PackageResourcesProvider& provider, int day);
    // The 1st of the month the package was given at start-up; the zero date for an unknown one.
    KVKit::DateTime GetPackageDateTime(const std::shared_ptr<PackageResourcesProvider>& provider) const;
    // A daily level was completed since the calendar was last opened.
    bool NewlyCompletedLevel() const { return newlyCompletedLevel_; }
    // Creates the rewarded-ad controller of "Lobby~DailyLevel" over the registered adapter.
    void InitializeRewardAd();
    const std::shared_ptr<Economy::Ads::IRewardedAdController>& VideoAdController() const { return videoAdController_; }
    void RefreshCompletedLevelsCount();
    void TryLogMilestoneAnalytics(const std::shared_ptr<PackageResourcesProvider>& provider);
    void LogMilestoneAnalytics(const std::string& milestone, const KVKit::DateTime& date);

private:
    void SendUserProperties() const;

    std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider_;
    Clock clock_;
    int currentCompletedPackages_ = 0;
    std::map<std::string, std::shared_ptr<PackageResourcesProvider>> packageResourcesProviders_;
    std::map<std::shared_ptr<PackageResourcesProvider>, KVKit::DateTime> packageDateTimes_;
    int cachedCompletedLevels_ = 0;
    bool newlyCompletedLevel_ = false;
    DailyPurchaseRemoteConfig purchaseConfig_;
    std::shared_ptr<Economy::Ads::IRewardedAdController> videoAdController_;
};

}  // namespace Quintara::Campaign

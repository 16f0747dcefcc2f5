/*
 * Runs a campaign whose packages are calendar months and whose levels are days, so a date picks
 * the package by year and month and the level by its day number. Init must finish first: it fills
 * one map from package id to month model and another from model to month, and nearly all date
 * lookups read the first. Finishing a level raises cached counters, may log a milestone, and sets
 * a flag that the next opening of the calendar hands over and clears. Buying a day writes a bought
 * row to the database, with or without a currency charge.
 */
#include "campaigns/daily/DailyCampaignProgression.h"

#include <exception>

#include "analytics/KVAnalytics.h"
#include "analytics/QuintaraDefaultAnalyticsSystems.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/daily/DailyDates.h"
#include "campaigns/daily/DailyLevelSelectSceneArguments.h"
#include "content/campaigns/ICampaignResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"
#include "economy/CreditsReasons.h"
#include "economy/SoftCurrencyLib.h"
#include "economy/SoftCurrencyRecords.h"
#include "economy/ads/RewardedAdController.h"
#include "engine/core/Debug.h"
#include "framework/errors/ExceptionText.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/sql/DatabaseUtils.h"
#include "platform/ads/IRewardedAdapter.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "startup/constants/AdLocations.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Campaign {

using Analytics::KVAnalytics;
using Persistence::DatabaseUtils;
using Persistence::LevelProgressDao;
using ServiceLocator::GameServices;

namespace {

constexpr const char* LogTag = "[DailyCampaignProgression] ";

// The hook is one static shared by all instances of the campaign. Keeping it inside the function
// means it is built on first use, so it can be installed before a campaign object exists.
DailyCampaignProgression::UserPropertiesHook& UserProperties() {
    static DailyCampaignProgression::UserPropertiesHook hook;
    return hook;
}

// Logs a missing loader and returns null, so callers only have to skip the load.
std::shared_ptr<SceneManagement::ISceneLoader> SceneLoader() {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) Engine::Debug::LogError(std::string(LogTag) + "No scene loader is registered");
    return loader;
}

// Pads 3 to "03" and leaves 12 as "12".
std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

// The price keeps the default of DailyPurchaseRemoteConfig when there is no remote config service,
// no record, or a record whose reading throws. A bad record therefore can't stop the campaign from
// being built.
DailyCampaignProgression::DailyCampaignProgression(
    std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider, Clock clock)
    : resourcesProvider_(std::move(resourcesProvider)), clock_(std::move(clock)) {
    auto remoteConfig = GameServices::GetService<KVKit::IRemoteConfig>();
    if (!remoteConfig) return;
    try {
        if (auto record = remoteConfig->GetValue<DailyPurchaseRemoteConfig>(DailyPurchaseRemoteConfig::Key))
            purchaseConfig_ = *record;
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string(LogTag) + "The daily price is unread: " + e.what());
    }
}

void DailyCampaignProgression::SetUserPropertiesHook(UserPropertiesHook hook) { UserProperties() = std::move(hook); }

KVKit::DateTime DailyCampaignProgression::Now() const { return clock_ ? clock_() : KVKit::DateTime::Now(); }

std::shared_ptr<Content::CampaignConfig> DailyCampaignProgression::CampaignConfig() const {
    return resourcesProvider_ ? resourcesProvider_->Config() : nullptr;
}

int DailyCampaignProgression::TotalPackages() const {
    auto config = CampaignConfig();
    return config ? static_cast<int>(config->CampaignPackageIds.size()) : 0;
}

// Holding self in the coroutine keeps the campaign alive while a package load is suspended, and
// each month model is given it too. The object must already be owned by a shared_ptr here, or
// shared_from_this throws.
KVKit::Task<void> DailyCampaignProgression::Init() {
    auto self = shared_from_this();
    try {
        const auto config = CampaignConfig();
        if (!config) throw std::runtime_error("the daily content has no campaign configuration");
        // The ids are copied so that the loop walks its own list across the suspensions, even if
        // the configuration's list changes meanwhile.
        const std::vector<std::string> ids = config->CampaignPackageIds;
        int n = 0;
        for (const auto& id : ids) {
            std::shared_ptr<Content::PackageConfig> packageConfig;
            // The text is kept outside the handler so that a load that throws and one that returns
            // null end in the same report below.
            std::string failure;
            try {
                packageConfig = co_await resourcesProvider_->LoadPackageConfig(id);
            } catch (const std::exception& e) {
                failure = e.what();
            }
            if (!packageConfig) {
                Engine::Debug::LogError(std::string(LogTag) + "The month package " + id + " is not loaded" +
                                        (failure.empty() ? std::string() : ": " + failure));
                // Skipping leaves n as it was, so months stay consecutive: if the second of three
                // packages fails, the third gets MonthOfPackageIndex(1), not 2. Lookups by date go
                // by package id and do not shift with it.
                continue;
            }
            auto provider = std::make_shared<PackageResourcesProvider>(packageConfig, self);
            packageResourcesProviders_[id] = provider;
            packageDateTimes_[provider] = DailyDates::MonthOfPackageIndex(n);
            ++n;
        }
        // Counting waits until the models are in the map, because completed months are counted
        // from that map.
        RefreshCurrentProgression();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string(LogTag) + "Init ended early: " + e.what());
    }
}

std::shared_ptr<PackageResourcesProvider> DailyCampaignProgression::GetPackageResourcesProvider(
    const std::string& packageId) const {
    auto it = packageResourcesProviders_.find(packageId);
    return it == packageResourcesProviders_.end() ? nullptr : it->second;
}

std::shared_ptr<PackageResourcesProvider> DailyCampaignProgression::GetPackageResourcesProvider(int year,
                                                                                                int month) const {
    return GetPackageResourcesProvider(GetDailyPackageId(year, month));
}

std::shared_ptr<PackageResourcesProvider> DailyCampaignProgression::GetPackageResourcesProvider(
    const KVKit::DateTime& date) const {
    return GetPackageResourcesProvider(date.Year, date.Month);
}

std::string DailyCampaignProgression::GetDailyPackageId(int year, int month) {
    return DailyDates::PackageId(year, month);
}

std::string DailyCampaignProgression::GetDailyPackageId(const KVKit::DateTime& date) {
    return GetDailyPackageId(date.Year, date.Month);
}

// Reads the month from the package id, not from the month assigned in Init. The day is written in
// without a range check, so the caller must pass one that fits the month.
KVKit::DateTime DailyCampaignProgression::GetDateForPackage(const PackageResourcesProvider& provider, int day) {
    auto month = DailyDates::MonthOfPackageId(provider.Id);
    if (!month) {
        Engine::Debug::LogError(std::string(LogTag) + "The package id \"" + provider.Id + "\" names no month");
        return KVKit::DateTime{};
    }
    month->Day = day;
    return *month;
}

// The key is the pointer itself, so another provider object with the same package id is unknown
// here.
KVKit::DateTime DailyCampaignProgression::GetPackageDateTime(
    const std::shared_ptr<PackageResourcesProvider>& provider) const {
    auto it = packageDateTimes_.find(provider);
    return it == packageDateTimes_.end() ? KVKit::DateTime{} : it->second;
}

// Counts whole months: once a month has begun, its remaining days are included as well. On 10
// March, the levels for 11 to 31 March are already in the total.
int DailyCampaignProgression::GetTotalLevelsCount() const {
    const auto now = Now();
    int total = 0;
    for (const auto& [provider, first] : packageDateTimes_) {
        // The month has begun when its 1st is not after today.
        if (DailyDates::CompareDays(first, now) > 0) continue;
        if (provider->PackageConfig()) total += static_cast<int>(provider->PackageConfig()->LevelIds.size());
    }
    return total;
}

std::shared_ptr<const Nonogram::BaseLevelConfig> DailyCampaignProgression::GetLevelConfigOfDateTime(
    const KVKit::DateTime& date) const {
    auto provider = GetPackageResourcesProvider(date);
    if (!provider) return nullptr;
    const auto& levels = provider->LevelConfigs();
    // Days count from 1 and the list from 0, so day 1 is levels[0]. With 30 levels, day 31 gives
    // null, as does day 0 of a zero date.
    if (date.Day < 1 || date.Day > static_cast<int>(levels.size())) return nullptr;
    return levels[static_cast<size_t>(date.Day - 1)];
}

// An unknown day is logged and answered with an already finished task, so the caller can await the
// result either way. Whether the day was bought is not checked here.
KVKit::Task<void> DailyCampaignProgression::GoToLevelScene(const KVKit::DateTime& date) {
    auto provider = GetPackageResourcesProvider(date);
    auto level = GetLevelConfigOfDateTime(date);
    if (!provider || !level) {
        Engine::Debug::LogError(std::string(LogTag) + "No daily level on " + std::to_string(date.Year) + "-" +
                                TwoDigits(date.Month) + "-" + TwoDigits(date.Day));
        return KVKit::Task<void>::FromResult();
    }
    return provider->GoToLevelScene(level->Id, shared_from_this());
}

void DailyCampaignProgression::GoToLevelSelectScene(const KVKit::DateTime& date) {
    auto args = std::make_shared<DailyLevelSelectSceneArguments>();
    args->StartDate = date;
    // The flag has to be copied into the arguments before it is cleared below, so the milestones
    // animate for one opening after a completion. The ad controller passed next to it is null
    // until InitializeRewardAd has created one.
    args->AnimateMilestones = newlyCompletedLevel_;
    args->VideoAdController = videoAdController_;
    if (auto loader = SceneLoader())
        loader->LoadSceneWithLoading(Constants::AssetBundleNames::DailyLevelSelect,
                                     Constants::SceneNames::DailyLevelSelect, args);
    newlyCompletedLevel_ = false;
}

void DailyCampaignProgression::GoToCampaignScene(std::shared_ptr<SceneManagement::SceneArguments>) {
    GoToLevelSelectScene(Now());
}

void DailyCampaignProgression::GoToLevelSelectScene(std::shared_ptr<PackageResourcesProvider> package) {
    if (!package) {
        GoToLevelSelectScene(Now());
        return;
    }
    int day = FirstDayOfMonth;
    if (package->CurrentLevelConfig) {
        // The position in the package gives the day: index 4 opens day 5. A negative index, for a
        // level the package does not hold, leaves the 1st.
        const int index = package->GetLevelIndex(package->CurrentLevelConfig->Id);
        if (index >= 0) day = index + 1;
    }
    GoToLevelSelectScene(GetDateForPackage(*package, day));
}

void DailyCampaignProgression::OpenCampaignPagedTutorial() {
    if (auto loader = SceneLoader())
        loader->LoadScene(Constants::AssetBundleNames::PopupPagedTutorial, Constants::SceneNames::PopupPagedTutorial,
                          Engine::LoadSceneMode::Additive);
}

// Recounts from zero, so it can be repeated and replaces whatever MarkLevelAsCompleted added up in
// between. The properties go out last because the hook reads both counters.
void DailyCampaignProgression::RefreshCurrentProgression() {
    currentCompletedPackages_ = 0;
    for (const auto& [id, provider] : packageResourcesProviders_)
        if (provider->GetPackageProgression().IsCompleted()) ++currentCompletedPackages_;
    RefreshCompletedLevelsCount();
    SendUserProperties();
}

// Counts the completed daily rows in the database rather than asking the month models, so
// completed levels of months that failed to load are included. Without a database the count is 0.
void DailyCampaignProgression::RefreshCompletedLevelsCount() {
    auto database = DatabaseUtils::LocateDatabase();
    if (!database) {
        cachedCompletedLevels_ = 0;
        return;
    }
    const std::string query = "SELECT * FROM " + Persistence::TableInfo::Quote(LevelProgressDao::Table().Name()) +
                              " WHERE Completed = 1 AND Type = ?";
    const std::vector<Persistence::SqlValue> args{Persistence::SqlValue(static_cast<int>(CampaignType::Daily))};
    cachedCompletedLevels_ =
        static_cast<int>(database->ReadQuery<LevelProgressDao>(query, "[DailyCampaignProgression] {0}", args).size());
}

// Adjusts the counters by one instead of recounting, so call it once per newly completed level; a
// repeat would count it again until the next refresh. The package's progress must already include
// the level, since both the month count and the milestone are read from it.
void DailyCampaignProgression::MarkLevelAsCompleted(const std::string& levelId, const std::string& packageId) {
    newlyCompletedLevel_ = true;
    ++cachedCompletedLevels_;
    auto provider = GetPackageResourcesProvider(packageId);
    if (!provider) {
        Engine::Debug::LogError(std::string(LogTag) + "Level " + levelId + " completed in package " + packageId +
                                ", which the daily campaign has no model of");
    } else {
        if (provider->IsCompleted()) ++currentCompletedPackages_;
        TryLogMilestoneAnalytics(provider);
    }
    SendUserProperties();
}

// Medals are matched by exact count, so each is logged on the completion that reaches it and not
// on the ones after. The crown is tested last: if a full month's count equals a medal's, the medal
// is logged instead.
void DailyCampaignProgression::TryLogMilestoneAnalytics(const std::shared_ptr<PackageResourcesProvider>& provider) {
    if (!provider) return;
    const auto progression = provider->GetPackageProgression();
    const int completed = progression.CurrentCompletedLevels;
    std::string milestone;
    if (completed == GoldMedalMilestone)
        milestone = "Gold";
    else if (completed == SilverMedalMilestone)
        milestone = "Silver";
    else if (completed == BronzeMedalMilestone)
        milestone = "Bronze";
    else if (progression.IsCompleted())
        milestone = "Crown";
    // The date comes from the month assigned in Init, which can differ from the one in the package
    // id when an earlier package was skipped.
    if (!milestone.empty()) LogMilestoneAnalytics(milestone, GetPackageDateTime(provider));
}

void DailyCampaignProgression::LogMilestoneAnalytics(const std::string& milestone, const KVKit::DateTime& date) {
    KVAnalytics::Instance().SendEvent(
        "daily_milestone_reached",
        {KVKit::AnalyticsParameter("milestone", milestone),
         KVKit::AnalyticsParameter("package_date", std::to_string(date.Year) + "/" + TwoDigits(date.Month))},
        Analytics::QuintaraDefaultAnalyticsSystems::DefaultSystems());
}

// All refusals before the row is marked leave both the database and the balance untouched. With
// consumeCurrency false the price and the balance are never looked at, and the day is simply
// recorded as bought.
DailyLevelPurchase DailyCampaignProgression::BuyDailyLevel(const KVKit::DateTime& date, bool consumeCurrency) {
    auto provider = GetPackageResourcesProvider(date);
    auto level = GetLevelConfigOfDateTime(date);
    auto database = DatabaseUtils::LocateDatabase();
    if (!provider || !level || !database) {
        Engine::Debug::LogError(std::string(LogTag) + "No daily level to buy on " + std::to_string(date.Year) + "-" +
                                TwoDigits(date.Month) + "-" + TwoDigits(date.Day));
        return DailyLevelPurchase::NoLevel;
    }
    // An existing row is the starting point so that progress already saved for the level is
    // written back with the purchase. A level without a row starts from a fresh one.
    auto row =
        provider->GetLevelProgress(level->Id).value_or(LevelProgressDao::FromLevelId(CampaignType::Daily, level->Id));
    if (row.Bought) {
        Engine::Debug::LogError("Level (" + std::to_string(date.Year) + "-" + TwoDigits(date.Month) + "-" +
                                TwoDigits(date.Day) + ") has already been bought!");
        return DailyLevelPurchase::AlreadyBought;
    }
    if (consumeCurrency) {
        const int price = purchaseConfig_.Price;
        // A price of 0 or less is refused, so a wrong remote record can't turn the paid path into
        // a free one.
        if (price <= 0) {
            Engine::Debug::LogError(std::string(LogTag) + "A daily level is not sold at the price " +
                                    std::to_string(price));
            return DailyLevelPurchase::InvalidPrice;
        }
        // This early check avoids starting a charge that can't succeed; the charge below can still
        // fail and then gives the same answer.
        if (!Economy::SoftCurrencyLib::HasEnoughSoftCurrency(price)) return DailyLevelPurchase::NotEnoughCurrency;
    }
    row.Bought = true;
    // The bought row is the purchase's record: with a price, both are saved now, the row first
    // (see CreditsWithRecord). A row the database refuses is logged there.
    const auto buy = [&] {
        database->InsertData(row);
        return true;
    };
    if (!consumeCurrency)
        buy();
    else if (!Economy::SoftCurrencyRecords::ConsumeWithRecord(purchaseConfig_.Price,
                                                              Economy::CreditsReasons::LevelBought, buy))
        return DailyLevelPurchase::NotEnoughCurrency;
    return DailyLevelPurchase::Bought;
}

DailyMonthProgress DailyCampaignProgression::GetMonthProgress(const KVKit::DateTime& date) const {
    DailyMonthProgress progress;
    progress.Year = date.Year;
    progress.Month = date.Month;
    // The total is the calendar length of the month, not the number of levels loaded, so it is set
    // even for a month without a model.
    progress.Total = DailyDates::DaysInMonth(date.Year, date.Month);
    // Compares months only, so the current month passes on any of its days, while a later month
    // returns with its completed count at the default.
    if (DailyDates::CompareMonths(date, Now()) > 0) return progress;
    if (auto provider = GetPackageResourcesProvider(date))
        progress.Completed = provider->GetPackageProgression().CurrentCompletedLevels;
    return progress;
}

// Each call replaces the controller with a new one. An ad is requested at once if none is
// available, so that loading can start before the player asks for it.
void DailyCampaignProgression::InitializeRewardAd() {
    auto adapter = GameServices::GetService<Platform::Zandrel::IRewardedAdapter>();
    if (!adapter) {
        Engine::Debug::LogError(std::string(LogTag) + "No rewarded ad adapter is registered");
        return;
    }
    videoAdController_ =
        std::make_shared<Economy::Ads::RewardedAdController>(adapter, Constants::AdLocations::DailyRewardedAdLocation);
    if (!videoAdController_->IsAvailable()) videoAdController_->RequestRewardedVideoAd();
}

void DailyCampaignProgression::SendUserProperties() const {
    if (UserProperties()) UserProperties()(*this);
}

// The models are disposed while the map still holds them, and only then dropped. Afterwards
// package lookups return null and the level total is 0, but the cached completion counters keep
// their values.
void DailyCampaignProgression::Dispose() {
    if (resourcesProvider_) resourcesProvider_->Dispose();
    for (auto& [id, provider] : packageResourcesProviders_) provider->Dispose();
    packageResourcesProviders_.clear();
    packageDateTimes_.clear();
}

}  // namespace Quintara::Campaign

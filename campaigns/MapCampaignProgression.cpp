/*
 * Runs a campaign laid out as an ordered path of packages plus extra ones off the path. Init must
 * finish first: it builds one model per package, counts progress from those models and reads the
 * prices and release dates. From then on a finished level comes in through MarkLevelAsCompleted,
 * which raises the counters, moves lastUnlockedPackageIndex_ along the path and sends out signals
 * and analytics. That index alone decides which path packages are open, and
 * RefreshCurrentProgression can rebuild it from the models. Purchases and scene changes go through
 * services looked up at each call.
 */
#include "campaigns/MapCampaignProgression.h"

#include "analytics/KVAnalytics.h"
#include "analytics/QuintaraDefaultAnalyticsSystems.h"
#include "campaigns/LevelSelectSceneArguments.h"
#include "campaigns/NewLevelCompleted.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/PackageUnlocked.h"
#include "content/campaigns/ICampaignResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"
#include "economy/SoftCurrencyLib.h"
#include "economy/SoftCurrencyRecords.h"
#include "engine/core/Debug.h"
#include "framework/errors/InvalidOperationException.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Campaign {

using Analytics::KVAnalytics;
using ServiceLocator::GameServices;

namespace {

constexpr const char* PackagePurchaseReason = "Package Purchase";

// The hook is a function-local static, built on first use, so it can be installed at any point of
// start-up. All map campaigns share it.
std::function<void()>& UserPropertiesHook() {
    static std::function<void()> hook;
    return hook;
}

// A static empty list, so that Path can return a reference even when there is no configuration.
const std::vector<std::string>& NoIds() {
    static const std::vector<std::string> none;
    return none;
}

void SendPackageEvent(const std::string& eventName, const std::string& packageId) {
    KVAnalytics::Instance().SendEvent(eventName, {KVKit::AnalyticsParameter("game_level_type", packageId)},
                                      Analytics::QuintaraDefaultAnalyticsSystems::DefaultSystems());
}

// Without a registered dispatcher the signal is dropped silently.
void Dispatch(const GameSignals::Signal& signal) {
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>()) dispatcher->Dispatch(signal);
}

std::shared_ptr<SceneManagement::ISceneLoader> SceneLoader() {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) Engine::Debug::LogError("[MapCampaignProgression] No scene loader is registered");
    return loader;
}

}  // namespace

MapCampaignProgression::MapCampaignProgression(std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider)
    : resourcesProvider_(std::move(resourcesProvider)) {}

std::shared_ptr<Content::CampaignConfig> MapCampaignProgression::CampaignConfig() const {
    return resourcesProvider_ ? resourcesProvider_->Config() : nullptr;
}

// The reference points into the configuration object, and the local pointer is released on return.
// Callers therefore rely on the provider still holding the configuration while they use the path.
const std::vector<std::string>& MapCampaignProgression::Path() const {
    auto config = CampaignConfig();
    return config ? config->CampaignPackageIds : NoIds();
}

// Extra packages are not in the path list, so they give -1 just like unknown ids; callers use a
// negative position to mean "off the path".
int MapCampaignProgression::PathPosition(const std::string& packageId) const {
    const auto& path = Path();
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] == packageId) return static_cast<int>(i);
    return -1;
}

// Counts configured ids, including those for which Init got no package configuration and so built
// no model.
int MapCampaignProgression::TotalPackages() const {
    auto config = CampaignConfig();
    return config ? static_cast<int>(config->CampaignPackageIds.size() + config->ExtraPackageIds.size()) : 0;
}

KVKit::Task<void> MapCampaignProgression::Init() {
    // Needs an object already owned by a shared pointer, which is why this work cannot sit in the
    // constructor. The pointer also keeps the campaign alive while the coroutine is suspended.
    auto self = shared_from_this();
    const auto config = CampaignConfig();
    if (!config)
        throw KVKit::InvalidOperationException("[MapCampaignProgression] The campaign of type " +
                                               std::to_string(static_cast<int>(type_)) +
                                               " has no campaign configuration");
    std::vector<std::string> ids = config->CampaignPackageIds;
    ids.insert(ids.end(), config->ExtraPackageIds.begin(), config->ExtraPackageIds.end());
    for (const auto& id : ids) {
        // Packages load one after another. One without a configuration gets no model, and later
        // lookups of its id return null.
        auto packageConfig = co_await resourcesProvider_->LoadPackageConfig(id);
        if (packageConfig)
            packageResourcesProviders_[id] = std::make_shared<PackageResourcesProvider>(packageConfig, self);
    }
    // Has to follow the loop, since the counters are taken from the models; run earlier, it would
    // find none and leave everything at zero.
    RefreshCurrentProgression();
    ReadRemoteConfig();
    co_await resourcesProvider_->CacheAllPackageConfigs();
}

std::shared_ptr<PackageResourcesProvider> MapCampaignProgression::GetPackageResourcesProvider(
    const std::string& packageId) const {
    auto it = packageResourcesProviders_.find(packageId);
    return it == packageResourcesProviders_.end() ? nullptr : it->second;
}

// Rebuilds all three counters from zero. The index advances only over an unbroken run of completed
// packages from the start of the path, while stars and crowns count everywhere. With four packages
// completed yes, yes, no, yes, the index ends at 2 and the completed count is 3.
void MapCampaignProgression::RefreshCurrentProgression() {
    currentStars_ = 0;
    currentCompletedPackages_ = 0;
    lastUnlockedPackageIndex_ = 0;
    bool chain = true;
    const auto& path = Path();
    const int last = static_cast<int>(path.size()) - 1;
    for (const auto& id : path) {
        auto model = GetPackageResourcesProvider(id);
        if (!model) continue;  // skipped without breaking the chain
        const auto progression = model->GetPackageProgression();
        // Capped at the last position, so a fully completed path of three leaves the index at 2
        // and not at 3.
        if (progression.IsCompleted() && chain)
            lastUnlockedPackageIndex_ = std::min(lastUnlockedPackageIndex_ + 1, last);
        else
            chain = false;
        currentStars_ += progression.CurrentCompletedLevels;
        if (progression.IsCompleted()) ++currentCompletedPackages_;
    }
    // Extra packages add to stars and crowns but never move the index.
    if (auto config = CampaignConfig()) {
        for (const auto& id : config->ExtraPackageIds) {
            auto model = GetPackageResourcesProvider(id);
            if (!model) continue;
            const auto progression = model->GetPackageProgression();
            currentStars_ += progression.CurrentCompletedLevels;
            if (progression.IsCompleted()) ++currentCompletedPackages_;
        }
    }
    SetProgressionUserProperty();
}

// With the index at 2, positions 0 to 2 are unlocked and 3 is locked; an extra package has
// position -1 and passes.
bool MapCampaignProgression::IsPackageUnlocked(const std::string& packageId) const {
    const int p = PathPosition(packageId);
    return p < 0 || lastUnlockedPackageIndex_ >= p;
}

bool MapCampaignProgression::IsNextPackageUnlocked(const std::string& packageId) const {
    const int p = PathPosition(packageId);
    if (p < 0) {
        Engine::Debug::LogError("Trying to get next package of a vip package '" + packageId + "'");
        return false;
    }
    const auto& path = Path();
    // The last package has no successor, so its own completion is the answer. This check also
    // keeps p + 1 inside the path below.
    if (p == static_cast<int>(path.size()) - 1) return IsPackageCompleted(packageId);
    return IsPackageUnlocked(path[p + 1]);
}

bool MapCampaignProgression::IsPreviousPackageUnlocked(const std::string& packageId) const {
    const int p = PathPosition(packageId);
    if (p < 0) {
        Engine::Debug::LogError("Trying to get next package of a vip package '" + packageId + "'");
        return false;
    }
    // The first package has no predecessor, so its own completion is the answer here too.
    if (p == 0) return IsPackageCompleted(packageId);
    return IsPackageUnlocked(Path()[p - 1]);
}

bool MapCampaignProgression::IsPackageCompleted(const std::string& packageId) const {
    auto model = GetPackageResourcesProvider(packageId);
    if (!model) {
        Engine::Debug::LogError("[MapCampaignProgression] No model of package " + packageId);
        return false;
    }
    return model->IsCompleted();
}

// Null for an empty path, and also when the package at the index has no model.
std::shared_ptr<PackageResourcesProvider> MapCampaignProgression::GetLastUnlockedPackageResourcesProvider() const {
    const auto& path = Path();
    if (path.empty()) return nullptr;
    if (lastUnlockedPackageIndex_ >= 0 && lastUnlockedPackageIndex_ < static_cast<int>(path.size()))
        return GetPackageResourcesProvider(path[lastUnlockedPackageIndex_]);
    return GetPackageResourcesProvider(path.front());
}

std::shared_ptr<PackageResourcesProvider> MapCampaignProgression::GetNextPackageResourcesProvider(
    const std::string& packageId) const {
    const int p = PathPosition(packageId);
    const auto& path = Path();
    if (p < 0 || p >= static_cast<int>(path.size()) - 1) return nullptr;
    return GetPackageResourcesProvider(path[p + 1]);
}

std::shared_ptr<PackageResourcesProvider> MapCampaignProgression::GetNextPackageResourcesProvider(
    const std::shared_ptr<PackageResourcesProvider>& package) const {
    return package ? GetNextPackageResourcesProvider(package->Id) : nullptr;
}

// Call it once per level, on its first win: each call adds a star without checking for repeats.
// The level's row must already be stored, because the package's completion is asked from its model
// here.
void MapCampaignProgression::MarkLevelAsCompleted(const std::string& levelId, const std::string& packageId) {
    // Raised before the signal goes out, so a listener reading CurrentStars gets the new number.
    ++currentStars_;
    NewLevelCompleted completed;
    completed.LevelId = levelId;
    completed.PackageId = packageId;
    completed.Type = type_;
    Dispatch(completed);
    auto model = GetPackageResourcesProvider(packageId);
    if (!model) {
        Engine::Debug::LogError("[MapCampaignProgression] Level " + levelId + " completed in package " + packageId +
                                ", which the campaign has no model of");
    } else if (model->IsCompleted()) {
        SendPackageEvent("pack_finished", packageId);
        const bool extra = model->PackageConfig() && model->PackageConfig()->IsVip;
        if (!extra) {
            UnlockNextPackages();
            auto next = GetNextPackageResourcesProvider(packageId);
            // Logged only when the index stopped exactly on the next package. If package 2 is
            // finished and 3 is still open, the index becomes 3 and the event is sent; if 3 was
            // already complete, the index moves on to 4 and no event is sent for 3.
            if (next && next == GetLastUnlockedPackageResourcesProvider()) LogPackageUnlockedAnalytics(next);
        }
        ++currentCompletedPackages_;
    }
    SetProgressionUserProperty();
}

// Walks on from the current index until it meets an unfinished package. With the index at 2 of
// five, packages 2 and 3 complete and 4 unfinished, it completes 2 and 3, dispatches a signal for
// each and stops at 4.
void MapCampaignProgression::UnlockNextPackages() {
    const auto& path = Path();
    const int count = static_cast<int>(path.size());
    while (lastUnlockedPackageIndex_ < count) {
        const auto& id = path[lastUnlockedPackageIndex_];
        const bool isLast = lastUnlockedPackageIndex_ == count - 1;
        auto model = GetPackageResourcesProvider(id);
        if (!model) {
            Engine::Debug::LogError("[MapCampaignProgression] Package " + id +
                                    " on the path has no model; the unlock goes past it");
            if (isLast) return;
            ++lastUnlockedPackageIndex_;
            continue;
        }
        if (!model->IsCompleted()) return;
        // The index stops at the last package: it is reported once, when its row becomes complete.
        const bool alreadyReported = isLast && model->PackProgressDao().Completed;
        // The flag above is taken before this call, as the call may change the row it reads.
        model->CompletePackage();
        if (!alreadyReported) {
            PackageUnlocked unlocked;
            // The signal carries the id of the package just completed, not of the one that opens
            // after it.
            unlocked.PackageId = id;
            unlocked.Type = type_;
            Dispatch(unlocked);
        }
        if (isLast) return;
        ++lastUnlockedPackageIndex_;
    }
}

void MapCampaignProgression::LogPackageUnlockedAnalytics(
    const std::shared_ptr<PackageResourcesProvider>& packageProvider) {
    SendPackageEvent("pack_unlocked", packageProvider->Id);
}

// Costs and dates are read in separate try blocks, so a bad cost record does not stop the dates
// from loading. Without the remote config service both records stay empty, which means no price
// and no release date limit.
void MapCampaignProgression::ReadRemoteConfig() {
    auto config = CampaignConfig();
    const std::string campaignId = config ? config->Id : std::string();
    auto remoteConfig = GameServices::GetService<KVKit::IRemoteConfig>();
    if (!remoteConfig) return;
    try {
        packageCostRemoteConfig_ = remoteConfig->GetValue<Campaign::PackCostRemoteConfig>(PackCostRemoteConfig::Key);
        if (packageCostRemoteConfig_) {
            auto cost = packageCostRemoteConfig_->DefaultValue.find(campaignId);
            if (cost != packageCostRemoteConfig_->DefaultValue.end()) packageDefaultCost_ = cost->second;
            auto overrides = packageCostRemoteConfig_->PackCostOverride.find(campaignId);
            if (overrides != packageCostRemoteConfig_->PackCostOverride.end()) packageCostOverride_ = overrides->second;
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("[MapCampaignProgression] Pack costs unread: ") + e.what());
    }
    try {
        packageReleaseDateRemoteConfig_ =
            remoteConfig->GetValue<Campaign::PackReleaseDateRemoteConfig>(PackReleaseDateRemoteConfig::Key);
        if (packageReleaseDateRemoteConfig_) {
            auto date = packageReleaseDateRemoteConfig_->DefaultValue.find(campaignId);
            if (date != packageReleaseDateRemoteConfig_->DefaultValue.end()) {
                // The default is parsed once here; a text that does not parse is logged and leaves
                // the default date unchanged.
                if (auto parsed = PackReleaseDateRemoteConfig::ParseDate(date->second))
                    releaseDefaultDate_ = *parsed;
                else
                    Engine::Debug::LogError("[MapCampaignProgression] The default release date \"" + date->second +
                                            "\" of campaign " + campaignId + " is not a yyyy-MM-dd date");
            }
            auto overrides = packageReleaseDateRemoteConfig_->PackDateOverride.find(campaignId);
            if (overrides != packageReleaseDateRemoteConfig_->PackDateOverride.end())
                packageReleaseDateOverride_ = overrides->second;
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("[MapCampaignProgression] Release dates unread: ") + e.what());
    }
}

// An override wins over the campaign's default, even when it is 0. With a default of 500 and an
// override of 200 for one package, that package costs 200 and the others 500.
int MapCampaignProgression::GetPackageCost(const std::string& packageId) const {
    if (!packageCostRemoteConfig_ || !packageCostRemoteConfig_->IsActive) return -1;
    if (packageCostOverride_) {
        auto it = packageCostOverride_->find(packageId);
        if (it != packageCostOverride_->end()) return it->second;
    }
    return packageDefaultCost_;
}

// Override dates stay as text and are parsed on each call, unlike the default.
KVKit::DateTime MapCampaignProgression::GetPackageReleaseDate(const std::string& packageId) const {
    if (!packageReleaseDateRemoteConfig_ || !packageReleaseDateRemoteConfig_->IsActive) return KVKit::DateTime{};
    if (packageReleaseDateOverride_) {
        auto it = packageReleaseDateOverride_->find(packageId);
        if (it != packageReleaseDateOverride_->end()) {
            if (auto parsed = PackReleaseDateRemoteConfig::ParseDate(it->second)) return *parsed;
            // A bad date is no release date: the package is released.
            return KVKit::DateTime{};
        }
    }
    return releaseDefaultDate_;
}

// Either callback may be empty. An id without a model returns at once and calls neither.
void MapCampaignProgression::TryBuyPackage(const std::string& packageId, std::function<void()> onSucceededCallback,
                                           std::function<void()> onFailedCallback) {
    auto model = GetPackageResourcesProvider(packageId);
    if (!model) return;
    // A package already bought reports success again without a second charge or event.
    if (model->PackProgressDao().Bought) {
        if (onSucceededCallback) onSucceededCallback();
        return;
    }
    const int cost = model->Cost();
    if (cost < 0) {
        // No price: the package is not for sale, and nothing is spent.
        Engine::Debug::LogWarning("[MapCampaignProgression] Package " + packageId + " has no price");
        if (onFailedCallback) onFailedCallback();
        return;
    }
    if (!Economy::SoftCurrencyLib::HasEnoughSoftCurrency(cost)) {
        if (onFailedCallback) onFailedCallback();
        return;
    }
    // The bought row is the purchase's record: both are saved now, the row first (see
    // CreditsWithRecord).
    const auto buy = [&model] {
        model->PackProgressDao().Buy();
        return true;
    };
    // The row is marked through the callback as part of the spending; a refusal ends in the
    // failure callback, with no purchase event.
    if (cost > 0 && !Economy::SoftCurrencyRecords::ConsumeWithRecord(cost, PackagePurchaseReason, buy)) {
        if (onFailedCallback) onFailedCallback();
        return;
    }
    // A free package skips the currency code and only marks its row.
    if (cost == 0) buy();
    SendPackageEvent("pack_purchased_sc", packageId);
    if (onSucceededCallback) onSucceededCallback();
}

void MapCampaignProgression::GoToCampaignScene(std::shared_ptr<SceneManagement::SceneArguments> args) {
    if (auto loader = SceneLoader())
        loader->LoadScene(sceneAssetBundle_, sceneName_, Engine::LoadSceneMode::Single, std::move(args));
}

void MapCampaignProgression::GoToLevelSelectScene(std::shared_ptr<PackageResourcesProvider> package) {
    auto args = std::make_shared<LevelSelectSceneArguments>();
    args->PackageResourcesProvider = std::move(package);
    // The arguments share ownership of the campaign, so it stays alive as long as they hold it.
    args->CampaignProgression = shared_from_this();
    if (auto loader = SceneLoader())
        loader->LoadScene(Constants::AssetBundleNames::LevelSelect, Constants::SceneNames::LevelSelect,
                          Engine::LoadSceneMode::Single, args);
}

void MapCampaignProgression::OpenCampaignPagedTutorial() {
    // The how-to pages take no arguments of their own from here.
    if (auto loader = SceneLoader())
        loader->LoadScene(pagedTutorialSceneAssetBundle_, pagedTutorialSceneName_, Engine::LoadSceneMode::Additive);
}

// Replaces the previous hook for every campaign; an empty function switches it off.
void MapCampaignProgression::SetUserPropertiesHook(std::function<void()> hook) {
    UserPropertiesHook() = std::move(hook);
}

// Every type other than Classic reports under the expert property. The hook runs after the
// property is set.
void MapCampaignProgression::SetProgressionUserProperty() const {
    KVAnalytics::Instance().SetUserProperty(type_ == CampaignType::Classic ? "stars_number" : "expert_stars_number",
                                            std::to_string(currentStars_));
    if (UserPropertiesHook()) UserPropertiesHook()();
}

// Clearing the map releases the models, which were built with a shared pointer to this campaign.
// Lookups return null afterwards; a second call finds no models but disposes the provider again.
void MapCampaignProgression::Dispose() {
    if (resourcesProvider_) resourcesProvider_->Dispose();
    for (auto& [id, model] : packageResourcesProviders_) model->Dispose();
    packageResourcesProviders_.clear();
}

}  // namespace Quintara::Campaign

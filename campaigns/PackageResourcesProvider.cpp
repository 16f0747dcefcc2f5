/*
 * Represents one package of a campaign: it counts finished levels in the game database, keeps the
 * package's progress row in step with them, loads texts and levels from content bundles and opens
 * a level's scene. The constructor sets the config and then reads or creates the row. LoadPack
 * loads the texts and goes on to LoadLevels, which fills the list that level selection and the
 * next-level searches walk through. Successful loads are counted per bundle; Dispose hands them
 * back and clears the config, which also tells a load still waiting to stop.
 */
#include "campaigns/PackageResourcesProvider.h"

#include <set>

#include "campaigns/ICampaignProgression.h"
#include "campaigns/LevelConfigAssetTraits.h"
#include "campaigns/NonogramSceneArguments.h"
#include "content/bundles/BundleResources.h"
#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"
#include "economy/softcurrency/PackageCredits.h"
#include "economy/vip/IPackVipOfferService.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Debug.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "persistence/sql/DatabaseUtils.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/constants/TutorialConstants.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Campaign {

using Content::BundleResources;
using Persistence::DatabaseUtils;
using Persistence::LevelProgressDao;
using Persistence::LevelSaveStateDao;
using ServiceLocator::GameServices;

namespace {

// While the pack-VIP offer runs for the player, a package of a bundle whose credit is held counts
// as bought; otherwise nothing is asked.
Persistence::PackProgressDao::PackagePredicate PackBundleInCredits() {
    auto service = GameServices::GetService<Economy::Vip::IPackVipOfferService>();
    if (!service || !service->IsActive()) return nullptr;
    return [service](const std::string& packageId) { return service->IsPackBundleInCredits(packageId); };
}

PackageResourcesProvider::LocalizationSink& Sink() {
    static PackageResourcesProvider::LocalizationSink sink;
    return sink;
}

PackageResourcesProvider::FullDateLabel& DateLabel() {
    static PackageResourcesProvider::FullDateLabel label;
    return label;
}

std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

// Both hooks apply to all packages at once. Without a sink LoadPack still loads the texts but
// passes them nowhere; without a label daily titles fall back to a numeric date.
void PackageResourcesProvider::SetTextHooks(LocalizationSink localizationSink, FullDateLabel fullDateLabel) {
    Sink() = std::move(localizationSink);
    DateLabel() = std::move(fullDateLabel);
}

PackageResourcesProvider::PackageResourcesProvider(std::shared_ptr<Content::PackageConfig> packageConfig,
                                                   const std::shared_ptr<ICampaignProgression>& campaignProgression)
    : campaignProgression_(campaignProgression) {
    // The config comes first: ObtainProgressRow looks its row up by Id and counts the levels the
    // config lists.
    SetPackageConfig(std::move(packageConfig));
    ObtainProgressRow();
}

void PackageResourcesProvider::SetPackageConfig(std::shared_ptr<Content::PackageConfig> packageConfig) {
    packageConfig_ = std::move(packageConfig);
    Id = packageConfig_ ? packageConfig_->Id : std::string();
}

CampaignType PackageResourcesProvider::CampaignTypeOrClassic() const {
    auto campaign = CampaignProgression();
    return campaign ? campaign->Type() : CampaignType::Classic;
}

// Brings the package row into agreement with the level rows. A stored row that already agrees is
// taken as it is; otherwise a corrected or new one is written. Without a database the row lives in
// memory only.
void PackageResourcesProvider::ObtainProgressRow() {
    auto database = DatabaseUtils::LocateDatabase();
    const bool completed = GetPackageProgression().IsCompleted();
    std::optional<Persistence::PackProgressDao> row;
    if (database) row = database->GetObjectOrDefault<Persistence::PackProgressDao>("Id", Id);
    if (row && row->Completed == completed) {
        packProgressDao_ = *row;
        UpdateBoughtStatus();
        return;
    }
    if (row) {
        // A row that says completed while levels are not: the row wins outside the daily campaign,
        // where completion is kept per level.
        if (row->Completed && packageConfig_ && !packageConfig_->LevelIds.empty() &&
            CampaignTypeOrClassic() != CampaignType::Daily) {
            // With 10 levels listed, 8 done and the row saying completed, the level rows are
            // brought up to the package's state so that the recount below can find 10 of 10. A
            // daily package skips this, and its row drops back to not completed.
            for (const auto& levelId : packageConfig_->LevelIds)
                LevelProgressDao::ForceCompletion(*database, CampaignTypeOrClassic(), levelId);
        }
        packProgressDao_ = *row;
    } else {
        packProgressDao_ = Persistence::PackProgressDao{};
        packProgressDao_.Id = Id;
    }
    // Counted again instead of reusing the value from the top, since level rows may just have been
    // forced to complete.
    packProgressDao_.Completed = GetPackageProgression().IsCompleted();
    if (database) database->InsertData(packProgressDao_);
    UpdateBoughtStatus();
}

void PackageResourcesProvider::UpdateBoughtStatus() {
    packProgressDao_.UpdateBoughtStatus(
        [](const std::string& packageId) { return Economy::PackageCredits::IsCreditAboveZero(packageId); },
        PackBundleInCredits());
}

PackageProgression PackageResourcesProvider::GetPackageProgression() const {
    PackageProgression progression;
    if (!packageConfig_) return progression;
    const auto& levelIds = packageConfig_->LevelIds;
    progression.TotalLevelCount = static_cast<int>(levelIds.size());
    auto database = DatabaseUtils::LocateDatabase();
    // The total is already set here, so without a database a package of 5 levels reads as 0 of 5,
    // not as one without levels.
    if (levelIds.empty() || !database) return progression;
    // The map and the campaigns ask for the same packages many times between writes.
    if (counted_ && counted_->changeStamp == database->ChangeStamp() && counted_->levelIds == levelIds)
        return counted_->progression;
    // One query with the ids bound; a level listed twice counts twice on both sides, so that a
    // package whose every listed level is done is complete.
    std::string query = "SELECT * FROM " + Persistence::TableInfo::Quote(LevelProgressDao::Table().Name()) +
                        " WHERE Completed = 1 AND Id IN (";
    std::vector<Persistence::SqlValue> args;
    for (size_t i = 0; i < levelIds.size(); ++i) {
        query += i ? ",?" : "?";
        args.emplace_back(levelIds[i]);
    }
    query += ")";
    // For the list a, a, b with a done, the set holds a once and the loop below counts 2 of 3;
    // with b done too it reaches 3 of 3, where counting ids in the set would stop at 2.
    std::set<std::string> completed;
    for (const auto& row : database->ReadQuery<LevelProgressDao>(query, "[PackageResourcesProvider] {0}", args))
        completed.insert(row.Id);
    for (const auto& levelId : levelIds)
        if (completed.count(levelId)) ++progression.CurrentCompletedLevels;
    // Kept with the change stamp and the ids it was counted for, so a moved stamp or a different
    // list makes the next call count again.
    counted_ = CountedProgression{database->ChangeStamp(), levelIds, progression};
    return progression;
}

int PackageResourcesProvider::Cost() const {
    auto campaign = CampaignProgression();
    return campaign ? campaign->GetPackageCost(Id) : -1;
}

KVKit::DateTime PackageResourcesProvider::ReleaseDate() const {
    auto campaign = CampaignProgression();
    return campaign ? campaign->GetPackageReleaseDate(Id) : KVKit::DateTime{};
}

KVKit::Task<void> PackageResourcesProvider::LoadPack() {
    // Keeps the package alive while the coroutine is suspended, provided a shared_ptr owns it;
    // otherwise this is null and the caller must keep the object alive.
    auto self = weak_from_this().lock();
    if (!localizationIsLoaded_ && packageConfig_) {
        // A copy, because Dispose can clear the config during an await and could take the list
        // being walked with it.
        const auto bundles = packageConfig_->DependentAssetBundles;
        for (const auto& bundle : bundles) {
            auto request =
                co_await BundleResources::LoadAssetAsync<Engine::TextAsset>(bundle, "Localization-" + bundle);
            if (!packageConfig_) {
                // Disposed while waiting: the reference this load took goes back at once.
                if (request->isAssetLoaded()) BundleResources::UnloadBundle(bundle);
                co_return;
            }
            // One count per successful load, as each needs its own UnloadBundle later; a bundle
            // reaches 2 when both its texts and its levels were loaded.
            if (request->isAssetLoaded()) ++heldBundles_[bundle];
            if (auto text = request->Asset()) {
                if (Sink()) Sink()(*text);
                localizationIsLoaded_ = true;
            } else {
                localizationIsLoaded_ = false;
            }
        }
    }
    co_await LoadLevels();
}

// Joins callers that arrive during a load: the first one starts it and stores the task, later ones
// wait for that same task instead of loading the bundles again.
KVKit::Task<void> PackageResourcesProvider::LoadLevels() {
    auto self = weak_from_this().lock();
    if (levelLoadingTask_) {
        // Copied out because the caller that started the load resets the member when it finishes,
        // possibly while this one is still waiting.
        auto running = *levelLoadingTask_;
        co_await running;
        co_return;
    }
    auto task = LoadLevelsOnce();
    if (!task.IsCompleted()) {
        levelLoadingTask_ = task;
        try {
            co_await task;
        } catch (...) {
            // Cleared on failure too; otherwise later calls would keep waiting on the failed task
            // and never start a new load.
            levelLoadingTask_.reset();
            throw;
        }
        levelLoadingTask_.reset();
    } else {
        co_await task;
    }
}

KVKit::Task<void> PackageResourcesProvider::LoadLevelsOnce() {
    if (!levelConfigs_.empty() || !packageConfig_) co_return;
    // Keeps the config alive across the awaits and serves as the mark to compare with: a different
    // pointer afterwards means the package was disposed or given another config.
    const auto config = packageConfig_;
    std::map<std::string, LevelConfigPtr> byId;
    for (const auto& bundle : config->DependentAssetBundles) {
        auto request = co_await BundleResources::LoadAllAssetsAsync<Nonogram::BaseLevelConfig>(bundle);
        if (packageConfig_ != config) {
            // Disposed or replaced while loading: the reference this load took goes back at once.
            if (request->isAssetLoaded()) BundleResources::UnloadBundle(bundle);
            co_return;
        }
        if (!request->isAssetLoaded()) {
            // The bundle cannot be had: the package stays without levels.
            levelConfigs_.clear();
            co_return;
        }
        ++heldBundles_[bundle];
        for (const auto& level : *request->AllAssets) byId[level->Id] = level;  // a later bundle wins
    }
    // The config's list decides order and selection. With the list a, b, c and bundles holding c,
    // x, a, the result is a, c: x is dropped, the missing b is logged and the rest is kept.
    std::vector<LevelConfigPtr> levels;
    for (const auto& levelId : config->LevelIds) {
        auto it = byId.find(levelId);
        if (it != byId.end()) levels.push_back(it->second);
    }
    if (levels.size() < config->LevelIds.size())
        Engine::Debug::LogError("Some levels of package " + config->Id + " were not loaded.");
    // Published in one step at the end, so a reader during the load sees an empty list, not a
    // partial one.
    levelConfigs_ = std::move(levels);
}

std::optional<LevelProgressDao> PackageResourcesProvider::GetLevelProgress(const std::string& levelId) const {
    auto database = DatabaseUtils::LocateDatabase();
    if (!database) return std::nullopt;
    return database->GetObjectOrDefault<LevelProgressDao>("Id", levelId);
}

// Reading can write here: levels of the tutorial package, and completed levels outside the daily
// campaign not yet marked as bought, are marked on the way. A level without a row starts from a
// default built from its id.
LevelProgressDao PackageResourcesProvider::GetLevelProgressWithDefault(const std::string& levelId) const {
    auto row = GetLevelProgress(levelId);
    const CampaignType type = CampaignTypeOrClassic();
    LevelProgressDao progress = row ? *row : LevelProgressDao::FromLevelId(type, levelId);
    const bool tutorial = Id == Constants::TutorialConstants::TutorialPackageId;
    if (tutorial || (type != CampaignType::Daily && progress.Completed && !progress.Bought)) {
        if (auto database = DatabaseUtils::LocateDatabase())
            LevelProgressDao::MarkAsBought(*database, progress);
        else
            progress.Bought = true;
    }
    return progress;
}

std::optional<LevelSaveStateDao> PackageResourcesProvider::GetLevelSavedState(const std::string& levelId) const {
    auto database = DatabaseUtils::LocateDatabase();
    if (!database) return std::nullopt;
    return database->GetObjectOrDefault<LevelSaveStateDao>("Id", levelId);
}

void PackageResourcesProvider::MarkLevelAsBought(const std::string& levelId) {
    auto progress = GetLevelProgressWithDefault(levelId);
    if (auto database = DatabaseUtils::LocateDatabase()) LevelProgressDao::MarkAsBought(*database, progress);
}

// Picks from the loaded levels, so LoadLevels must have finished first. The selection is cleared
// before the search: an unknown id leaves null, not the previous level.
void PackageResourcesProvider::SetCurrentLevel(const std::string& id) {
    CurrentLevelConfig = nullptr;
    for (const auto& level : levelConfigs_) {
        if (level->Id == id) {
            CurrentLevelConfig = level;
            return;
        }
    }
}

// Null means either that each loaded level is completed or that none is loaded; the result alone
// does not tell which.
PackageResourcesProvider::LevelConfigPtr PackageResourcesProvider::GetNextLevelConfig() const {
    for (const auto& level : levelConfigs_)
        if (!GetLevelProgressWithDefault(level->Id).Completed) return level;
    return nullptr;
}

// The search starts at the top of the list, not behind the current level: with 1 done, 2 open and
// 3 current it returns 2. The current level is passed over even when it is not completed.
PackageResourcesProvider::LevelConfigPtr PackageResourcesProvider::GetNextLevelConfigAfterCurrent() const {
    for (const auto& level : levelConfigs_) {
        if (level == CurrentLevelConfig) continue;
        if (!GetLevelProgressWithDefault(level->Id).Completed) return level;
    }
    return nullptr;
}

// The index counts loaded levels, not the config's list: if b of a, b, c was not loaded, c has
// index 1. An unknown id gives -1.
int PackageResourcesProvider::GetLevelIndex(const std::string& levelId) const {
    for (size_t i = 0; i < levelConfigs_.size(); ++i)
        if (levelConfigs_[i]->Id == levelId) return static_cast<int>(i);
    return -1;
}

bool PackageResourcesProvider::IsVip() const {
    auto campaign = CampaignProgression();
    auto config = campaign ? campaign->CampaignConfig() : nullptr;
    if (!config) return false;
    for (const auto& id : config->ExtraPackageIds)
        if (id == Id) return true;
    return false;
}

void PackageResourcesProvider::SetPackageSeen() {
    if (!packProgressDao_.IsNew) return;
    packProgressDao_.IsNew = false;
    if (auto database = DatabaseUtils::LocateDatabase()) database->InsertData(packProgressDao_);
}

void PackageResourcesProvider::CompletePackage() {
    // Completion is counted, not assumed: called while levels are still open, this stores false.
    packProgressDao_.Completed = GetPackageProgression().IsCompleted();
    if (auto database = DatabaseUtils::LocateDatabase()) database->InsertData(packProgressDao_);
}

KVKit::DateTime PackageResourcesProvider::GetDailyDate(int levelIndex,
                                                       const ICampaignProgression& dailyCampaign) const {
    int position = -1;
    if (auto config = dailyCampaign.CampaignConfig()) {
        for (size_t i = 0; i < config->CampaignPackageIds.size(); ++i) {
            if (config->CampaignPackageIds[i] == Id) {
                position = static_cast<int>(i);
                break;
            }
        }
    }
    KVKit::DateTime date;
    if (position < 0) {
        Engine::Debug::LogError("[PackageResourcesProvider] Package " + Id + " is not on the daily campaign's path");
        return date;
    }
    // The path holds one package per month from January 2017, and the level index gives the day.
    // Position 14 with index 4 gives 2017 + 1 = 2018, month 2 + 1 = 3 and day 5. The caller has to
    // pass an index that fits the month.
    date.Year = 2017 + position / 12;
    date.Month = position % 12 + 1;
    date.Day = levelIndex + 1;
    return date;
}

std::string PackageResourcesProvider::GetDailyLevelTitleLocaleKey(int levelIndex,
                                                                  const ICampaignProgression& dailyCampaign) const {
    const auto date = GetDailyDate(levelIndex, dailyCampaign);
    if (DateLabel()) return DateLabel()(date.Year, date.Month, date.Day);
    return std::to_string(date.Year) + "-" + TwoDigits(date.Month) + "-" + TwoDigits(date.Day);
}

// Fills the scene arguments, changing the caller's object in place, and selects the level before
// returning the loader's task. A level that is not loaded is logged and the scene is opened all
// the same.
KVKit::Task<void> PackageResourcesProvider::GoToLevelScene(
    const std::string& levelId, const std::shared_ptr<ICampaignProgression>& campaignProgression,
    std::shared_ptr<NonogramSceneArguments> args) {
    if (!args) args = std::make_shared<NonogramSceneArguments>();
    args->PackageResourcesProvider = weak_from_this().lock();
    args->CampaignProgression = campaignProgression;
    args->packageId = Id;
    args->levelId = levelId;
    if (campaignProgression) args->campaign = campaignProgression->Type();
    SetCurrentLevel(levelId);
    if (!CurrentLevelConfig)
        Engine::Debug::LogWarning("[PackageResourcesProvider] Level " + levelId +
                                  " is not among the loaded levels of " + Id);
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) {
        Engine::Debug::LogError("[PackageResourcesProvider] No scene loader to open level " + levelId);
        // A finished task, so a caller awaiting it simply continues although no scene was opened.
        return KVKit::Task<void>::FromResult();
    }
    return loader->LoadSceneWithLoading(Constants::AssetBundleNames::Nonogram, Constants::SceneNames::Nonogram, args);
}

void PackageResourcesProvider::ReleaseBundles() {
    auto release = [](const std::string& bundle, int references) {
        for (int i = 0; i < references; ++i) BundleResources::UnloadBundle(bundle);
    };
    // Bundles of the current config go first, in its order. Erasing the entry keeps a bundle
    // listed twice from being released twice over: a count of 2 is given back in full on the first
    // visit. The loop after this one covers bundles the current config does not list.
    if (packageConfig_) {
        for (const auto& bundle : packageConfig_->DependentAssetBundles) {
            auto it = heldBundles_.find(bundle);
            if (it == heldBundles_.end()) continue;
            release(bundle, it->second);
            heldBundles_.erase(it);
        }
    }
    for (const auto& [bundle, references] : heldBundles_) release(bundle, references);
    heldBundles_.clear();
}

void PackageResourcesProvider::Dispose() {
    levelConfigs_.clear();
    CurrentLevelConfig = nullptr;
    // Has to run before the config is cleared, since the release order comes from it. Clearing the
    // config then empties Id as well. A second Dispose finds no counts left and releases nothing.
    ReleaseBundles();
    SetPackageConfig(nullptr);
}

}  // namespace Quintara::Campaign

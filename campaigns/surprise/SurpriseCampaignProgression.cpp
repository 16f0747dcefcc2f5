/*
 * Runs the surprise level event on top of the shared weekly event base. A pick rebuilds the
 * candidate pool, draws a level, remembers it, loads its package and opens it with this object as
 * the campaign. When a level is finished, the configured points go to the persisted season score.
 * The daily interaction mark is kept in the database instead, as a record for the current date.
 */
#include "campaigns/surprise/SurpriseCampaignProgression.h"

#include <exception>
#include <utility>

#include "campaigns/PackageResourcesProvider.h"
#include "engine/core/Debug.h"
#include "persistence/dao/SurpriseLevelsDao.h"
#include "persistence/sql/IDatabase.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/services/GameServices.h"

namespace Quintara::Campaign {

using ServiceLocator::GameServices;

SurpriseCampaignProgression::SurpriseCampaignProgression(std::shared_ptr<IClassicCampaignProgression> classic,
                                                         std::vector<std::shared_ptr<ICampaignProgression>> others)
    : WeeklyEventProgression(std::move(classic), std::move(others),
                             {Constants::AssetBundleNames::MapSurpriseLevel, Constants::SceneNames::MapSurpriseLevel,
                              "SurpriseCampaignProgression"}) {}

bool SurpriseCampaignProgression::IsEnabled() const {
    // Reaching the threshold exactly is enough: with StarToUnlock at 30, 30 stars enable the event
    // and 29 do not. Without a remote record the event stays disabled.
    return remoteConfig_ && classicCampaignProgression_ && remoteConfig_->Enabled &&
           classicCampaignProgression_->CurrentStars() >= remoteConfig_->StarToUnlock;
}

int SurpriseCampaignProgression::SCPrice() const { return remoteConfig_ ? remoteConfig_->SCPrice : 0; }

void SurpriseCampaignProgression::LoadRandomLevel() { (void)PickAndOpenRandomLevel(); }

KVKit::Task<void> SurpriseCampaignProgression::PickAndOpenRandomLevel() {
    // LoadRandomLevel drops the task, so the coroutine holds its own reference to keep this object
    // alive across the awaits. It also serves as the campaign passed to the level scene.
    auto self = shared_from_this();
    GenerateSurpriseLevelList();
    auto picked = allAvailableLevels_.Draw();
    if (!picked) {
        Engine::Debug::Log("[SurpriseCampaignProgression] No level to pick");
        co_return;
    }
    // Set before the awaits, so the pick is already known while the package loads; it is not reset
    // if opening fails.
    currentLevelInfo_ = picked;
    std::string failure;
    try {
        co_await picked->PackageResourcesProvider->LoadPack();
        co_await picked->PackageResourcesProvider->GoToLevelScene(picked->LevelID, self);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty())
        Engine::Debug::LogError("[SurpriseCampaignProgression] The picked level " + picked->LevelID +
                                " did not open: " + failure);
}

void SurpriseCampaignProgression::LevelFinished(std::shared_ptr<PackageResourcesProvider>,
                                                std::shared_ptr<const Nonogram::BaseLevelConfig>) {
    // AddScore checks for a running season itself, so a win outside one adds nothing.
    if (remoteConfig_) persistence_.AddScore(remoteConfig_->BrainPoints);
}

bool SurpriseCampaignProgression::HasInteractedWithFeatureToday() {
    auto database = GameServices::GetService<Persistence::IDatabase>();
    // The date comes from SeasonClock, as in the marking method, so a replaced clock moves both
    // together. Without a database the answer is false and marking has no effect.
    return database && Persistence::SurpriseLevelsDao::LoadDaoForDate(*database, SeasonClock::Now()).has_value();
}

void SurpriseCampaignProgression::MarkInteractedWithFeatureToday() {
    if (auto database = GameServices::GetService<Persistence::IDatabase>())
        Persistence::SurpriseLevelsDao::SaveDaoForDate(*database, SeasonClock::Now());
}

}  // namespace Quintara::Campaign

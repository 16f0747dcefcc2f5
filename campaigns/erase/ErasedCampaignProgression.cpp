/*
 * Runs the erase-mode event: a draw rebuilds the level pool, picks a level, loads its package and
 * opens the puzzle with this object as the level's campaign. The remote record gates the event and
 * sets its points and target, while the score lives in the persistence object and the first-draw
 * flag in the player preferences. UpdateScore and LevelFinished do nothing without a record.
 */
#include "campaigns/erase/ErasedCampaignProgression.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "analytics/KVAnalytics.h"
#include "campaigns/NonogramSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "engine/core/Debug.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Campaign {

using Persistence::KVPlayerPrefs;

ErasedCampaignProgression::ErasedCampaignProgression(
    std::shared_ptr<IClassicCampaignProgression> classicCampaignProgression,
    std::vector<std::shared_ptr<ICampaignProgression>> otherCampaignProgressions)
    : WeeklyEventProgression(
          std::move(classicCampaignProgression), std::move(otherCampaignProgressions),
          {Constants::AssetBundleNames::MapEvent, Constants::SceneNames::MapEvent, "ErasedCampaignProgression"}) {}

// Reaching the threshold is enough: with StarsToUnlock 10, 10 stars open the event and 9 do not.
bool ErasedCampaignProgression::IsEnabled() const {
    return remoteConfig_ && classicCampaignProgression_ && remoteConfig_->Enabled &&
           classicCampaignProgression_->CurrentStars() >= remoteConfig_->StarsToUnlock;
}

bool ErasedCampaignProgression::isFirstTime() const { return KVPlayerPrefs::Get(IS_FIRST_TIME_ON_ERASE_MODE, true); }

std::shared_ptr<ErasedLevelData> ErasedCampaignProgression::DrawFirstTimeLevel() const {
    const auto& levels = allAvailableLevels_.Levels();
    auto found = std::find_if(levels.begin(), levels.end(),
                              [](const auto& level) { return level->PackageID == isFirstTimePackageID; });
    if (found != levels.end()) return *found;
    return allAvailableLevels_.Draw();
}

// The task is dropped, so no caller receives its exceptions; the coroutine catches and logs
// failures of loading and opening itself.
void ErasedCampaignProgression::LoadRandomLevel() { (void)DrawAndOpenRandomLevel(); }

KVKit::Task<void> ErasedCampaignProgression::DrawAndOpenRandomLevel() {
    // Keeps the campaign alive across the awaits. It requires that a shared_ptr already owns the
    // object, otherwise shared_from_this throws.
    auto self = shared_from_this();
    GenerateLevelList();
    if (allAvailableLevels_.Empty()) {
        Engine::Debug::Log("[ErasedCampaignProgression] No level to draw");
        co_return;
    }
    auto drawn = isFirstTime() ? DrawFirstTimeLevel() : allAvailableLevels_.Draw();
    currentLevelInfo_ = drawn;
    std::string failure;
    try {
        co_await drawn->PackageResourcesProvider->LoadPack();
        auto args = std::make_shared<NonogramSceneArguments>();
        args->GameMode = Nonogram::NonogramGameMode::Erase;
        // Cleared after the package has loaded, so a failed load leaves the next draw a first one;
        // a failure to open the scene comes too late for that.
        KVPlayerPrefs::Set(IS_FIRST_TIME_ON_ERASE_MODE, false);
        co_await drawn->PackageResourcesProvider->GoToLevelScene(drawn->LevelID, self, args);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty())
        Engine::Debug::LogError("[ErasedCampaignProgression] The drawn level " + drawn->LevelID +
                                " did not open: " + failure);
}

void ErasedCampaignProgression::UpdateScore(int valueToAdd) {
    if (!remoteConfig_) return;
    const int target = remoteConfig_->ToCompletePoints;
    const int current = persistence_.CurrentScore();
    // At the target nothing is stored or sent, which keeps further points from reporting the
    // maximum again.
    if (current == target) return;
    // With a target of 100, 90 + 40 is held to 100, and the event still reports the full 40.
    const int updated = std::min(current + valueToAdd, target);
    if (updated == target)
        Analytics::KVAnalytics::Instance().SendEvent("erase_mode_reach_maximum_score",
                                                     {KVKit::AnalyticsParameter("last_score_achieved", valueToAdd)});
    persistence_.SetCurrentScore(updated);
}

void ErasedCampaignProgression::LevelFinished(std::shared_ptr<PackageResourcesProvider>,
                                              std::shared_ptr<const Nonogram::BaseLevelConfig>) {
    if (remoteConfig_) persistence_.AddScore(remoteConfig_->CurrentPoints);
}

}  // namespace Quintara::Campaign

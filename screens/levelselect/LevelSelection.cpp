/*
 * Answers the level-select screen's questions about one package and opens its levels. Completion
 * flags are gathered from the package's progress and judged by LevelSelectRules, while downloading
 * and changing scenes are passed on to the downloader and the package.
 */
#include "screens/levelselect/LevelSelection.h"

#include <vector>

#include "campaigns/BackgroundPackageDownloader.h"
#include "campaigns/IMapCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "engine/core/Debug.h"
#include "nonogram/levels/BaseLevelConfig.h"

namespace Quintara::LevelSelect {

// The ad lock settings are loaded once here and stay the same for the life of the object.
LevelSelection::LevelSelection(std::shared_ptr<Campaign::PackageResourcesProvider> packageResourcesProvider,
                               std::shared_ptr<Campaign::IMapCampaignProgression> campaignProgression)
    : package_(std::move(packageResourcesProvider)),
      campaign_(std::move(campaignProgression)),
      adLockConfig_(Economy::Ads::ProgressionAdLockConfig::Load()) {}

LevelSelection::LevelAvailability LevelSelection::GetLevelAvailability(int levelIndex) const {
    if (!package_) return LevelAvailability::Locked;
    const auto& levels = package_->LevelConfigs();
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size())) return LevelAvailability::Locked;
    // The flags are gathered again on each call, so the answer follows the current progress. A
    // null level counts as uncompleted and can therefore be the first uncompleted one.
    std::vector<bool> completed;
    completed.reserve(levels.size());
    for (const auto& level : levels)
        completed.push_back(level && package_->GetLevelProgressWithDefault(level->Id).Completed);
    return LevelSelectRules::Availability(completed[levelIndex], levelIndex,
                                          LevelSelectRules::FirstUncompletedIndex(completed));
}

bool LevelSelection::IsNextLevel(int levelIndex) const {
    return package_ && levelIndex == package_->GetPackageProgression().CurrentCompletedLevels;
}

bool LevelSelection::HasUnfinishedSaveState(const std::string& levelId) const {
    if (!package_) return false;
    const auto saved = package_->GetLevelSavedState(levelId);
    // A saved board without painted tiles counts as not started.
    return saved && saved->CurrentPaintedTiles > 0;
}

void LevelSelection::SelectLevel(const std::string& levelId) {
    // Without a package or campaign the request is dropped silently.
    if (!package_ || !campaign_) return;
    Engine::Debug::Log("[LevelSelection] Opening " + levelId + " of " + package_->Id);
    // The scene load finishes on its own; the task need not be kept.
    (void)package_->GoToLevelScene(levelId, campaign_);
}

KVKit::Task<void> LevelSelection::LoadPack() { return Campaign::BackgroundPackageDownloader::DownloadNow(package_); }

}  // namespace Quintara::LevelSelect

#pragma once
#include <memory>
#include <string>

#include "framework/async/Task.h"
#include "screens/levelselect/LevelSelectRules.h"
#include "economy/ads/AdvertisementRemoteConfig.h"

namespace Quintara::Campaign {
class IMapCampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign

namespace Quintara::LevelSelect {

// The model behind the level-select screen: one package of a map campaign, the availability of
// its levels and the way into a level. Main thread only.
class LevelSelection {
public:
    using LevelAvailability = LevelSelect::LevelAvailability;

    LevelSelection(std::shared_ptr<Campaign::PackageResourcesProvider> packageResourcesProvider,
                   std::shared_ptr<Campaign::IMapCampaignProgression> campaignProgression);

    const std::shared_ptr<Campaign::PackageResourcesProvider>& PackageResourcesProvider() const { return package_; }
    const Economy::Ads::ProgressionAdLockConfig& AdLockConfig() const { return adLockConfig_; }
    const std::shared_ptr<Campaign::IMapCampaignProgression>& CampaignProgression() const { return campaign_; }

    // Of the level at that position of the package's loaded levels (Locked outside them).
    LevelAvailability GetLevelAvailability(int levelIndex) const;
    // The position equals the package's completed-level count.
    bool IsNextLevel(int levelIndex) const;
    // The level has a saved board with at least one painted tile.
    bool HasUnfinishedSaveState(const std::string& levelId) const;
    // Opens the level in the puzzle scene.
    void SelectLevel(const std::string& levelId);
    // Loads the package's texts and levels (through the background package downloader).
    KVKit::Task<void> LoadPack();

private:
    std::shared_ptr<Campaign::PackageResourcesProvider> package_;
    std::shared_ptr<Campaign::IMapCampaignProgression> campaign_;
    Economy::Ads::ProgressionAdLockConfig adLockConfig_;
};

}  // namespace Quintara::LevelSelect

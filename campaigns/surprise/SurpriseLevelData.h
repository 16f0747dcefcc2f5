#pragma once
#include <memory>
#include <string>
#include <utility>

#include "campaigns/PackageResourcesProvider.h"

namespace Quintara::Campaign {

class ICampaignProgression;

// One level a weekly event may draw: its package, the package id and the level id.
class SurpriseLevelData {
public:
    SurpriseLevelData(std::shared_ptr<Campaign::PackageResourcesProvider> package, std::string packageId,
                      std::string levelId)
        : PackageResourcesProvider(std::move(package)), PackageID(std::move(packageId)), LevelID(std::move(levelId)) {}

    std::shared_ptr<Campaign::PackageResourcesProvider> PackageResourcesProvider;
    std::string PackageID;
    std::string LevelID;

    // The campaign that owns the level's package; null when it is gone.
    std::shared_ptr<ICampaignProgression> CampaignProgression() const {
        return PackageResourcesProvider ? PackageResourcesProvider->CampaignProgression() : nullptr;
    }
};

}  // namespace Quintara::Campaign

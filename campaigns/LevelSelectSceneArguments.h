#pragma once
#include <memory>
#include <string>

#include "persistence/dao/CampaignType.h"
#include "startup/scenes/SceneArguments.h"

namespace Quintara::Campaign {

class ICampaignProgression;
class PackageResourcesProvider;

// What the level-select screen ("level-select"/"LevelSelect") is opened with.
class LevelSelectSceneArguments : public SceneManagement::SceneArguments {
public:
    static constexpr const char* BundleName = "level-select";
    static constexpr const char* SceneName = "LevelSelect";

    std::string packageId;
    CampaignType campaignType = CampaignType::Classic;
    std::shared_ptr<Campaign::PackageResourcesProvider> PackageResourcesProvider;
    // The map campaign that opened the screen.
    std::shared_ptr<ICampaignProgression> CampaignProgression;
};

}  // namespace Quintara::Campaign

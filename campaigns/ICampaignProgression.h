#pragma once
#include <memory>
#include <string>

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/IErasedLevelCampaignProgression.h"
#include "campaigns/ISurpriseCampaignProgression.h"
#include "persistence/dao/CampaignType.h"
#include "startup/scenes/SceneArguments.h"

namespace Quintara::Campaign {

class PackageResourcesProvider;

// A campaign as the level screen uses it.
class ICampaignProgression {
public:
    virtual ~ICampaignProgression() = default;
    virtual CampaignType Type() const = 0;
    // Records a first completion of the level.
    virtual void MarkLevelAsCompleted(const std::string& levelId, const std::string& packageId) = 0;
    // Replaces the current scene with the campaign's level selection for the package.
    virtual void GoToLevelSelectScene(std::shared_ptr<PackageResourcesProvider> package) = 0;
    // Opens the campaign's own scene with the given map arguments (may be null).
    virtual void GoToCampaignScene(std::shared_ptr<SceneManagement::SceneArguments> args) = 0;
    virtual void OpenCampaignPagedTutorial() = 0;
};

}  // namespace Quintara::Campaign

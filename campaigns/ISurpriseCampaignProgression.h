#pragma once
#include <memory>

namespace Quintara::Nonogram {
class BaseLevelConfig;
}

namespace Quintara::Campaign {

class PackageResourcesProvider;

// The surprise campaign reports each finished level.
class ISurpriseCampaignProgression {
public:
    virtual ~ISurpriseCampaignProgression() = default;
    virtual void LevelFinished(std::shared_ptr<PackageResourcesProvider> package,
                               std::shared_ptr<const Nonogram::BaseLevelConfig> level) = 0;
};

}  // namespace Quintara::Campaign

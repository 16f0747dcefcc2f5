#pragma once
#include <memory>

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/MapCampaignProgression.h"

namespace Quintara::Campaign {

// The main path of the game, on the map "map-classic"; it reports the unlock of its first
// packages each under an event of its own.
class ClassicCampaignProgression : public MapCampaignProgression, public IClassicCampaignProgression {
public:
    static constexpr int maxUAUnlockPackageLogs = 5;

    explicit ClassicCampaignProgression(std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider);

protected:
    void LogPackageUnlockedAnalytics(const std::shared_ptr<PackageResourcesProvider>& packageProvider) override;
};

}  // namespace Quintara::Campaign

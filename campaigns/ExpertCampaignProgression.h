#pragma once
#include <memory>

#include "campaigns/IExpertCampaignProgression.h"
#include "campaigns/MapCampaignProgression.h"
#include "engine/core/Subscription.h"

namespace Quintara::Campaign {

class NewLevelCompleted;

// The expert campaign on the map "map-expert": a feature switch, an unlock by classic stars and a
// full-access purchase. This edition grants full access on construction and never registers it.
class ExpertCampaignProgression : public MapCampaignProgression, public IExpertCampaignProgression {
public:
    explicit ExpertCampaignProgression(std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider);

    bool IsUnlocked() const override;
    bool IsFeatureEnabled() const override;
    bool HasFullExpertAccess() const override { return wasFullExpertAccessBought_; }
    void OnFullAccessBought() override;
    const ExpertRemoteConfig& Config() const override { return config_; }
    void SetWasFullExpertAccessBought() { wasFullExpertAccessBought_ = true; }

    // The first path package is always unlocked; the rest need full access, then the map rule.
    bool IsPackageUnlocked(const std::string& packageId) const override;

private:
    void OnNewLevelCompleted(const NewLevelCompleted& signal);

    ExpertRemoteConfig config_;
    bool wasFullExpertAccessBought_ = false;
    Engine::Subscription newLevelCompleted_;
};

}  // namespace Quintara::Campaign

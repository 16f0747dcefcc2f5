#pragma once
#include "campaigns/ExpertRemoteConfig.h"
#include "campaigns/IMapCampaignProgression.h"

namespace Quintara::Campaign {

// The expert campaign: a feature switch, an unlock by classic stars and a full-access purchase.
class IExpertCampaignProgression : public virtual IMapCampaignProgression {
public:
    virtual bool IsUnlocked() const = 0;
    virtual bool IsFeatureEnabled() const = 0;
    virtual bool HasFullExpertAccess() const = 0;
    virtual void OnFullAccessBought() = 0;
    virtual const ExpertRemoteConfig& Config() const = 0;
};

}  // namespace Quintara::Campaign

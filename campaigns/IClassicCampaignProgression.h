#pragma once
#include "campaigns/IMapCampaignProgression.h"

namespace Quintara::Campaign {

// The classic campaign's service key; it adds nothing to the map campaign.
class IClassicCampaignProgression : public virtual IMapCampaignProgression {};

}  // namespace Quintara::Campaign

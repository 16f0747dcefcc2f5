#pragma once
#include <memory>

#include "campaigns/ExpertCampaignProgression.h"
#include "framework/async/Task.h"

namespace Quintara::Content {
class ICampaignResourcesProvider;
}

namespace Quintara::Campaign {

// The start-up creator of the expert campaign. This edition registers no expert campaign, so
// nothing calls it and every lookup of IExpertCampaignProgression yields nothing.
class ExpertCampaignService {
public:
    ExpertCampaignService() = delete;

    // Creates the expert campaign over the provider, awaits Init and registers it under
    // IExpertCampaignProgression; the caller disposes what comes back. A failed Init fails the
    // task and registers nothing; without a provider the result is null, logged.
    static KVKit::Task<std::shared_ptr<ExpertCampaignProgression>> InitializeExpertCampaignProgressionService(
        std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider);
};

}  // namespace Quintara::Campaign

/*
 * Creates the expert campaign at start-up and publishes it as a service, in that strict order.
 */
#include "campaigns/ExpertCampaignService.h"

#include "engine/core/Debug.h"
#include "startup/services/GameServices.h"

namespace Quintara::Campaign {

KVKit::Task<std::shared_ptr<ExpertCampaignProgression>>
ExpertCampaignService::InitializeExpertCampaignProgressionService(
    std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider) {
    if (!resourcesProvider) {
        Engine::Debug::LogError("[ExpertCampaignService] No resources provider of the expert campaign");
        co_return nullptr;
    }
    auto expert = std::make_shared<ExpertCampaignProgression>(std::move(resourcesProvider));
    co_await expert->Init();
    // Registered only after Init has finished, so a lookup never gets a campaign whose package
    // models and counters are still missing.
    ServiceLocator::GameServices::RegisterService<IExpertCampaignProgression>(expert);
    co_return expert;
}

}  // namespace Quintara::Campaign

/*
 * Opens the popup for the first package offer that is enabled, running and not yet bought, then
 * lets the landing sequence go on. The callback is either handed to the popup or called here, so
 * the sequence is not left waiting.
 */
#include "screens/seasonal/SpecialPackageOfferLandingFlow.h"

#include "campaigns/seasonal/ISpecialCampaignProgression.h"
#include "campaigns/seasonal/SpecialCampaignPackageOffer.h"
#include "screens/seasonal/PopupSpecialPackageOfferGraphics.h"
#include "startup/services/GameServices.h"

namespace Quintara::SpecialMap {

void SpecialPackageOfferLandingFlow::StartStep(std::function<void()> onStepFinished) {
    auto campaign = ServiceLocator::GameServices::GetService<Campaign::ISpecialCampaignProgression>();
    if (campaign && campaign->IsAvailable() && firstRun) {
        // Cleared only once a campaign is available, so an earlier call without one does not use
        // up the single attempt.
        firstRun = false;
        for (const auto& offer : campaign->GetPackageOffers())
            if (offer->IsEnabled() && offer->HasStarted() && !offer->IsExpired() && !offer->WasBought()) {
                PopupSpecialPackageOfferGraphics::OpenPopup(offer, onStepFinished);
                return;
            }
    }
    if (onStepFinished) onStepFinished();
}

}  // namespace Quintara::SpecialMap

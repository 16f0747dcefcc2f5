/*
 * Hands the step's finish callback to the popup of the first offer that is enabled, started,
 * unexpired and not yet bought, or calls it directly when no offer qualifies.
 */
#include "screens/special/SpecialPackageOfferLandingFlow.h"

#include "campaigns/special/ISpecialCampaignProgression.h"
#include "campaigns/special/SpecialCampaignPackageOffer.h"
#include "screens/special/PopupSpecialPackageOfferGraphics.h"
#include "startup/services/GameServices.h"

namespace Quintara::Special {

void SpecialPackageOfferLandingFlow::StartStep(std::function<void()> onStepFinished) {
    auto campaign = ServiceLocator::GameServices::GetService<Campaign::ISpecialCampaignProgression>();
    if (campaign && campaign->IsAvailable() && firstRun) {
        // Cleared before the search, so a search that finds nothing also uses up the run's one
        // try, while an unavailable campaign leaves it for a later step.
        firstRun = false;
        for (const auto& offer : campaign->GetPackageOffers())
            if (offer->IsEnabled() && offer->HasStarted() && !offer->IsExpired() && !offer->WasBought()) {
                PopupSpecialPackageOfferGraphics::OpenPopup(offer, onStepFinished);
                return;
            }
    }
    if (onStepFinished) onStepFinished();
}

}  // namespace Quintara::Special

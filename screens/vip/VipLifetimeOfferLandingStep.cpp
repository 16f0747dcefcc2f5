/*
 * Decides whether a map landing shows the lifetime offer popup, and passes the flow's finish
 * callback either straight back or on to the popup.
 */
#include "screens/vip/VipLifetimeOfferLandingStep.h"

#include "economy/vip/VipLifetimeOffer.h"
#include "screens/vip/VipLifetimeOfferGraphics.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Vip {

void VipLifetimeOfferLandingStep::StartStep(std::function<void()> onStepFinished) {
    // Used only on the early exits; otherwise the callback moves into the popup, so the step does
    // not finish twice.
    auto finish = [&] {
        if (onStepFinished) onStepFinished();
    };
    if (HasShownOnce) return finish();
    auto vip = ServiceLocator::GameServices::GetService<Economy::Vip::IVipService>();
    auto offer = vip ? vip->VipLifetimeOffer() : nullptr;
    if (!offer) return finish();
    if (!offer->IsOfferActive()) {
        if (!offer->IsOfferTriggerable()) return finish();
        offer->StartOffer();
    }
    ShowPopup(std::move(onStepFinished));
}

void VipLifetimeOfferLandingStep::ShowPopup(std::function<void()> callback) {
    VipLifetimeOfferGraphics::OpenPopup(std::move(callback));
    HasShownOnce = true;
}

}  // namespace Quintara::Vip

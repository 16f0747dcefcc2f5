/*
 * Keeps a button and its countdown in step with the current pack offer. Changes from the service
 * and the first load both pass through `LoadOffer`, which sets the end time, starts or stops the
 * timer routine and shows or hides the button. The routine rewrites the label each second and, at
 * the end, asks the service to update, which leads back to `LoadOffer`.
 */
#include "screens/vip/UIPackVipOfferButton.h"

#include <cstdio>

#include "economy/vip/IPackVipOfferService.h"
#include "economy/vip/OfferTime.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/vip/UIPackVipOfferPopup.h"
#include "startup/services/GameServices.h"

namespace Quintara::Vip {

std::string PackVipOfferTimer(std::int64_t remainingSeconds) {
    // A late tick can be past the end, so negative values count as 0. For 90061 seconds the parts
    // are 1, 1, 1 and 1, giving "1d 01:01:01"; days are not wrapped.
    if (remainingSeconds < 0) remainingSeconds = 0;
    char text[48];
    std::snprintf(text, sizeof text, "%lldd %02lld:%02lld:%02lld", static_cast<long long>(remainingSeconds / 86400),
                  static_cast<long long>(remainingSeconds / 3600 % 24),
                  static_cast<long long>(remainingSeconds / 60 % 60), static_cast<long long>(remainingSeconds % 60));
    return text;
}

void UIPackVipOfferButton::Start() {
    packVipOfferService = ServiceLocator::GameServices::GetService<Economy::Vip::IPackVipOfferService>();
    // Hidden before the service check, so that without a service the button stays hidden.
    if (auto* visual = Visual.Get()) visual->SetActive(false);
    if (!packVipOfferService) return;
    Engine::Ref<UIPackVipOfferButton> self(this);
    offerChange_ =
        packVipOfferService->OnOfferChange([self](std::shared_ptr<const Economy::Vip::PackVipOffer> offer,
                                                  const std::optional<Persistence::PackVipBundleOfferDao>& row) {
            if (self) self->LoadOffer(offer, row);
        });
    if (SeeOfferButton)
        click_ = SeeOfferButton->onClick.Subscribe([self] {
            if (self) self->OnClickSeeOffer();
        });
    packVipOfferService->Update();
    // Loaded directly as well, so the button is right even when `Update` reports no change.
    LoadOffer(packVipOfferService->CurrentPackVipOffer(), packVipOfferService->CurrentPackVipBundleOfferDao());
}

void UIPackVipOfferButton::OnClickSeeOffer() {
    if (packVipOfferService) UIPackVipOfferPopup::Open(packVipOfferService, nullptr);
}

void UIPackVipOfferButton::LoadOffer(const std::shared_ptr<const Economy::Vip::PackVipOffer>&,
                                     const std::optional<Persistence::PackVipBundleOfferDao>& offerDao) {
    const bool hasOffer = packVipOfferService && packVipOfferService->HasOffer() && offerDao;
    if (hasOffer) {
        expireOfferDateTime = Economy::Vip::OfferTime::UnixSecondsOf(offerDao->ExpireDate);
        // A running routine is kept: it reads `expireOfferDateTime` on each tick and so picks up a
        // new end time by itself.
        if (!updateTimerRoutine) updateTimerRoutine = StartRoutine(UpdateTimer());
    } else {
        StopTimer();
    }
    if (auto* visual = Visual.Get()) visual->SetActive(hasOffer && packVipOfferService->IsActive());
}

void UIPackVipOfferButton::StopTimer() {
    if (updateTimerRoutine) StopRoutine(updateTimerRoutine);
    updateTimerRoutine = {};
    if (auto* label = TimerText.Get()) label->text.clear();
}

Engine::Routine UIPackVipOfferButton::UpdateTimer() {
    while (packVipOfferService) {
        const std::int64_t remaining = expireOfferDateTime - packVipOfferService->Now();
        if (auto* label = TimerText.Get()) label->text = PackVipOfferTimer(remaining);
        if (remaining <= 0) {
            // The offer's end: the service expires its row and the change hides the button.
            updateTimerRoutine = {};
            // The handle is already empty here, so if the change reaches `StopTimer` during this
            // call, it does not stop the routine that is still running.
            packVipOfferService->Update();
            co_return;
        }
        co_await Engine::WaitForSeconds(1.0f);
    }
}

void UIPackVipOfferButton::OnDisable() { StopTimer(); }

void UIPackVipOfferButton::OnDestroy() {
    offerChange_ = {};
    StopTimer();
}

void UIPackVipOfferButton::Editor_StartUpdateTimer() { updateTimerRoutine = StartRoutine(UpdateTimer()); }

}  // namespace Quintara::Vip

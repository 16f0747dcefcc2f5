/*
 * Draws the button's lock, star amount and offer badge from the special campaign's state. UpdateUI
 * rereads the service before touching the widgets, so a campaign registered or opened later shows
 * at the next refresh. The badge also needs showCTAOnce, which is static and so shared by all
 * buttons of this class.
 */
#include "screens/menubar/UISpecialMenuButton.h"

#include <string>

#include "campaigns/special/ISpecialCampaignProgression.h"
#include "startup/services/GameServices.h"

namespace Quintara::MenuBar {

bool UISpecialMenuButton::showCTAOnce = true;

void UISpecialMenuButton::Start() {
    UIMainMenuButton::Start();
    LoadCampaignStatus();
    UpdateUI();
}

void UISpecialMenuButton::LoadCampaignStatus() {
    specialCampaignProgression = ServiceLocator::GameServices::GetService<Campaign::ISpecialCampaignProgression>();
    if (!specialCampaignProgression) {
        isCampaignAvailable = isOfferActive = false;
        return;
    }
    isCampaignAvailable = specialCampaignProgression->IsAvailable();
    // Offers count only while the campaign is available, so a locked button carries no badge even
    // with an offer on.
    isOfferActive = isCampaignAvailable && !specialCampaignProgression->GetPackageOffers().empty();
}

void UISpecialMenuButton::UpdateUI() {
    LoadCampaignStatus();
    if (auto* amount = starLockAmount.Get())
        amount->text = specialCampaignProgression ? std::to_string(specialCampaignProgression->RequiredStars()) : "";
    IsLocked(!isCampaignAvailable);
    if (auto* control = button.Get()) control->interactable = isCampaignAvailable;
    if (auto* badge = cta.Get()) badge->SetActive(isOfferActive && showCTAOnce);
}

void UISpecialMenuButton::OnMenuButtonClick() {
    UIMainMenuButton::OnMenuButtonClick();
    // Runs even when the base call returned early on a selected button: that click uses up the
    // badge too.
    if (showCTAOnce) {
        showCTAOnce = false;
        UpdateUI();
    }
}

}  // namespace Quintara::MenuBar

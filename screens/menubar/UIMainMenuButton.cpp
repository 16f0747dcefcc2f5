/*
 * Gives a bar button its clicks, its selected and locked looks, and the lookup of the campaign it
 * opens. Start wires the two controls; the main one leads to the virtual OnMenuButtonClick, which
 * raises OnClick and then has the campaign from FindCampaign open its scene. A click does not move
 * the mark here: that waits for a call to SetIsSelected from the bar.
 */
#include "screens/menubar/UIMainMenuButton.h"

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/IErasedLevelCampaignProgression.h"
#include "campaigns/IExpertCampaignProgression.h"
#include "campaigns/ISurpriseCampaignProgression.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "campaigns/special/ISpecialCampaignProgression.h"
#include "screens/popups/ToastMessage.h"
#include "startup/services/GameServices.h"

namespace Quintara::MenuBar {

using Campaign::CampaignType;
using ServiceLocator::GameServices;

void UIMainMenuButton::Start() {
    // A subclass that overrides Start has to call this one, or its controls stay unwired. The call
    // in the lambda is virtual, so a subclass's own click handling runs.
    if (auto* control = button.Get()) click_ = control->onClick.Subscribe([this] { OnMenuButtonClick(); });
    if (auto* locked = lockedButton.Get()) lockedClick_ = locked->onClick.Subscribe([this] { OnLockedClick(); });
}

void UIMainMenuButton::OnLockedClick() {
    // Without a key there is no sentence to show, so the tap stays silent.
    if (lockedReasonLocaleKey.empty()) return;
    Popups::ToastMessage::Show(lockedReasonLocaleKey, starLockAmount ? starLockAmount->text : std::string());
}

void UIMainMenuButton::SetIsSelected(bool value) {
    isSelected = value;
    if (auto* group = selectedGroup.Get()) group->SetActive(value);
    if (auto* group = unSelectedGroup.Get()) group->SetActive(!value);
}

void UIMainMenuButton::IsLocked(bool should) {
    if (auto* group = lockedGroup.Get()) group->SetActive(should);
    if (auto* icon = unSelectedIcon.Get()) icon->gameObject()->SetActive(!should);
    // Works both ways: a call with false makes the control answer again and brings back the icon
    // and the enabled backing.
    if (auto* control = button.Get()) control->interactable = !should;
    if (auto* background = buttonBG.Get()) {
        const ButtonBackground& look = should ? disabledBG : enableBG;
        background->sprite = look.sprite;
        background->color = look.color;
    }
}

void UIMainMenuButton::InvokeOnClickEvent(UIMainMenuButton* obj) { OnClick.Invoke(obj); }

void UIMainMenuButton::OnMenuButtonClick() {
    if (isSelected) return;
    // Raised before the lookup, so the bar records the button even when no campaign is found and
    // no scene opens.
    InvokeOnClickEvent(this);
    if (auto progression = FindCampaign(campaign)) progression->GoToCampaignScene(nullptr);
}

std::shared_ptr<Campaign::ICampaignProgression> UIMainMenuButton::FindCampaign(CampaignType type) {
    switch (type) {
        case CampaignType::Classic:
            return GameServices::GetService<Campaign::IClassicCampaignProgression>();
        case CampaignType::Expert:
            return GameServices::GetService<Campaign::IExpertCampaignProgression>();
        case CampaignType::Daily:
            return GameServices::GetService<Campaign::IDailyCampaignProgression>();
        case CampaignType::Special:
            return GameServices::GetService<Campaign::ISpecialCampaignProgression>();
        case CampaignType::Surprise:
            // Reached only where the surprise campaign is also a campaign with a scene of its own.
            return std::dynamic_pointer_cast<Campaign::ICampaignProgression>(
                GameServices::GetService<Campaign::ISurpriseCampaignProgression>());
        case CampaignType::Erased:
            return GameServices::GetService<Campaign::IErasedLevelCampaignProgression>();
    }
    // A type without a case above ends here, and the click handler treats it like an unregistered
    // campaign.
    return nullptr;
}

}  // namespace Quintara::MenuBar

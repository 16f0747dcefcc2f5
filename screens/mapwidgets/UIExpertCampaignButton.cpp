/*
 * Decides what a press on the expert entry does: an unlocked campaign is switched to at once,
 * while a locked or absent one leads to a purchase popup whose success callback makes the same
 * switch. Both ways meet in SwitchCampaign, which runs the routine on the transition. The lock
 * state is read afresh from the campaign at each update and press.
 */
#include "screens/mapwidgets/UIExpertCampaignButton.h"

#include <string>

#include "campaigns/IExpertCampaignProgression.h"
#include "campaigns/NewLevelCompleted.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "screens/map/ExpertPurchasePopup.h"
#include "screens/mapwidgets/CampaignTransition.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::MapWidgets {

void UIExpertCampaignButton::Start() {
    if (auto* object = expertCampaignButton.Get()) object->SetActive(false);
}

void UIExpertCampaignButton::UpdateUI() {
    if (!expertCampaign) return;
    if (auto* text = requiredStarsText.Get()) text->text = std::to_string(expertCampaign->Config().StarsToUnlock);
    const bool unlocked = expertCampaign->IsUnlocked();
    if (auto* star = starImage.Get()) star->SetActive(unlocked);
    if (auto* lock = lockImage.Get()) lock->SetActive(!unlocked);
}

void UIExpertCampaignButton::OnClickExpertCampaignButton() {
    if (expertCampaign && expertCampaign->IsUnlocked()) {
        SwitchCampaign();
        return;
    }
    auto args = std::make_shared<Map::ExpertPurchasePopupSceneArguments>();
    // The popup keeps this callback and may outlast the button, so it holds a Ref that is tested
    // before use instead of a bare this.
    Engine::Ref<UIExpertCampaignButton> self(this);
    args->OnSuccess = [self] {
        if (self) self->SwitchCampaign();
    };
    if (auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(Constants::AssetBundleNames::PopupExpertPurchase, Constants::SceneNames::PopupExpertPurchase,
                          Engine::LoadSceneMode::Additive, std::move(args));
}

void UIExpertCampaignButton::SwitchCampaign() {
    if (auto* transition = campaignTransition.Get())
        transition->StartRoutine(transition->SwitchToCampaign(Campaign::CampaignType::Expert));
}

void UIExpertCampaignButton::OnNewLevelCompleted(const Campaign::NewLevelCompleted& signal) {
    // Completions in other campaigns leave the display as it is.
    if (signal.Type == Campaign::CampaignType::Classic) UpdateUI();
}

}  // namespace Quintara::MapWidgets

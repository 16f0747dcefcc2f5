/*
 * Makes a press of the button on the same object go to the special campaign's scene, then turns
 * the button off.
 */
#include "screens/special/MapSpecialAccessButton.h"

#include "campaigns/special/ISpecialCampaignProgression.h"
#include "engine/core/GameObject.h"
#include "startup/services/GameServices.h"

namespace Quintara::Special {

void MapSpecialAccessButton::Awake() {
    button = gameObject()->GetComponent<Engine::Button>();
    if (auto* target = button.Get()) {
        // The listener looks the component up through a Ref at each click, so a click after its
        // destruction does nothing.
        Engine::Ref<MapSpecialAccessButton> self(this);
        target->onClick.AddPermanentListener([self] {
            if (auto* access = self.Get()) access->GoToSpecialCampaign();
        });
    }
}

void MapSpecialAccessButton::GoToSpecialCampaign() {
    if (auto campaign = ServiceLocator::GameServices::GetService<Campaign::ISpecialCampaignProgression>())
        campaign->GoToCampaignScene(nullptr);
    if (auto* target = button.Get()) target->interactable = false;
}

}  // namespace Quintara::Special

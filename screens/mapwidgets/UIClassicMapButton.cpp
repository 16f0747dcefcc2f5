/*
 * Turns a press of the button into a switch to the classic campaign, run as a routine on the
 * transition itself.
 */
#include "screens/mapwidgets/UIClassicMapButton.h"

#include "engine/ui/Button.h"
#include "screens/mapwidgets/CampaignTransition.h"

namespace Quintara::MapWidgets {

void UIClassicMapButton::Awake() {
    auto* control = classicCampaignButton.Get();
    if (!control) return;
    click_ = control->onClick.Subscribe([this] {
        if (auto* transition = campaignTransition.Get())
            transition->StartRoutine(transition->SwitchToCampaign(Campaign::CampaignType::Classic));
    });
}

// The handler captures this, so it must not outlive the component.
void UIClassicMapButton::OnDestroy() { click_.Unsubscribe(); }

}  // namespace Quintara::MapWidgets

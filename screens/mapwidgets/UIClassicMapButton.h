#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace Engine {
class Button;
}

namespace Quintara {

class CampaignTransition;

namespace MapWidgets {

// The expert map's switch back to the classic map: its button plays the map's campaign
// transition to the classic campaign.
class UIClassicMapButton : public Engine::Behaviour {
public:
    // Scene-supplied.
    Engine::Ref<Engine::Button> classicCampaignButton;
    Engine::Ref<CampaignTransition> campaignTransition;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription click_;
};

}  // namespace MapWidgets
}  // namespace Quintara

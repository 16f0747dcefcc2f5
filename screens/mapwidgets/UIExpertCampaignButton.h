#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine
namespace Quintara::Campaign {
class IExpertCampaignProgression;
class NewLevelCompleted;
}  // namespace Quintara::Campaign
namespace Quintara::GameSignals {
class ISignalDispatcher;
}

namespace Quintara {

class CampaignTransition;

namespace MapWidgets {

// The classic map's switch to the expert map. It hides its button when its scene starts and
// stays hidden: nothing wires its operations (no control, no signal listener, no campaign),
// which, once wired, show the stars that unlock the expert campaign, switch to it when unlocked
// and otherwise offer its purchase.
class UIExpertCampaignButton : public Engine::Behaviour {
public:
    // Scene-supplied.
    Engine::Ref<Engine::GameObject> expertCampaignButton;
    Engine::Ref<Engine::GameObject> lockImage;
    Engine::Ref<Engine::GameObject> starImage;
    Engine::Ref<Engine::Text> requiredStarsText;
    Engine::Ref<CampaignTransition> campaignTransition;
    std::shared_ptr<Campaign::IExpertCampaignProgression> expertCampaign;
    std::shared_ptr<GameSignals::ISignalDispatcher> signalDispatcher;

    // The stars that unlock the campaign; the star when it is unlocked, the lock otherwise.
    void UpdateUI();
    // Switches at once when unlocked; otherwise opens the expert purchase popup, whose success
    // switches.
    void OnClickExpertCampaignButton();
    void SwitchCampaign();
    // A classic level's first completion may have brought the stars that unlock it.
    void OnNewLevelCompleted(const Campaign::NewLevelCompleted& signal);

protected:
    void Start() override;
};

}  // namespace MapWidgets
}  // namespace Quintara

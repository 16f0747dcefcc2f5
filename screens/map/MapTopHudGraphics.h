#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

namespace Quintara::Surprise {
class UISurpriseLevelButton;
}

namespace Quintara::Map {

// The map's top bar: settings, shop and the VIP button, shown only to a player who is not VIP.
class MapTopHudGraphics : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> vipButton;

    void OpenSettings();
    void OpenShop();
    void OpenVip();
    void SetVipButtonVisibility(bool visibility);

protected:
    void Awake() override;

private:
    Engine::Subscription vipListener_;
};

// The classic map's bottom buttons: the surprise level's button, shown while the event is open,
// and the switch to the expert campaign, locked (with the stars it needs) until the campaign is
// unlocked, and hidden where the game has no expert campaign.
class ClassicMapBottomButtons : public Engine::Behaviour {
public:
    Engine::Ref<Surprise::UISurpriseLevelButton> SurpriseLevelMapButton;
    Engine::Ref<Engine::GameObject> expertCampaignButton;
    Engine::Ref<Engine::GameObject> lockImage, starImage;
    Engine::Ref<Engine::Text> requiredStarsText;
    // The campaign transition to the expert map, wired by whoever provides it.
    std::function<void()> switchToExpert;

    void SetExpertButton();
    void UpdateSurpriseLevelButton();
    void OnClickExpertCampaignButton();
    void SwitchCampaign();

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Subscription clickListener_, levelListener_;
};

}  // namespace Quintara::Map

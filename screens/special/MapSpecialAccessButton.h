#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace Quintara::Special {

// A button that opens the special map; it turns itself off once pressed.
class MapSpecialAccessButton : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Button> button;

    void GoToSpecialCampaign();

protected:
    void Awake() override;
};

}  // namespace Quintara::Special

#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"

namespace Quintara::Tutorial {

// Makes a button open the event's how-to popup while this component is enabled.
class UITutorialEventButton : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Button> tutorialButton;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Subscription click_;
};

}  // namespace Quintara::Tutorial

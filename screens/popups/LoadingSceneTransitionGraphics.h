#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace Quintara::Popups {

// The loading transition's behaviour: before the transition's first frame it shows the game
// user's id, so a player can read it off the screen between two screens.
class LoadingSceneTransitionGraphics : public Engine::Behaviour {
public:
    // Scene-supplied.
    Engine::Ref<Engine::Text> userIDText;

protected:
    void Start() override;
};

}  // namespace Quintara::Popups

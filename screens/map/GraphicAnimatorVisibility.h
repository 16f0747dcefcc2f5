#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
}

namespace Quintara::Map {

// Keeps an animator of a map element running only while the element's graphic is drawn: after
// every frame's updates the animator is enabled exactly when the graphic lies inside its canvas
// and the scroll view's viewport, so a long map animates only what is on screen.
class GraphicAnimatorVisibility : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> animator;

protected:
    void LateUpdate() override;
};

}  // namespace Quintara::Map

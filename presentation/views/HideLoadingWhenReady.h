#pragma once
#include "engine/core/Behaviour.h"

namespace Quintara::UI {

// On a scene's root: hides the loading transition that opened the scene once the scene starts.
class HideLoadingWhenReady : public Engine::Behaviour {
protected:
    void Start() override;
};

}  // namespace Quintara::UI

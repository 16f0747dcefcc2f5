#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Quintara::Special {

// One page marker under the special map's strip: the selected look or the other one.
class PageMarkerGraphics : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> enabledObject;
    Engine::Ref<Engine::GameObject> disabledObject;

    void Enable();
    void Disable();
    bool IsEnabled() const { return enabledObject && enabledObject->activeSelf(); }

protected:
    void Awake() override { Disable(); }
};

}  // namespace Quintara::Special

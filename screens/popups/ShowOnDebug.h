#pragma once
#include "engine/core/Behaviour.h"

namespace Quintara::Popups {

// Marks an object that is never shown: it deactivates and destroys its object when created, in
// every build.
class ShowOnDebug : public Engine::Behaviour {
protected:
    void Awake() override;
};

}  // namespace Quintara::Popups

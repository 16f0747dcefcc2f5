#pragma once
#include "engine/core/Behaviour.h"

namespace KVKit::App {

// A scene component of the framework's bootstrap that removes itself as soon as its scene starts.
class AppTracker : public Engine::Behaviour {
protected:
    void Start() override;
};

}  // namespace KVKit::App

#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace KVKit {

// A screen height a scene keeps for simulating another device; a setting only, read by nothing
// while the game runs.
class ForceHeightSimulation : public Engine::Behaviour {
public:
    std::int32_t height = 0;
};

}  // namespace KVKit

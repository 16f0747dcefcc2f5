#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/InputSystem.h"
#include "framework/ui/InteractionType.h"

namespace KVKit {

class Interaction;
using InteractionCallback = std::function<void(Interaction&)>;

// One pointer interaction followed from its start to its end: where it began, where the pointer
// is now and how long it lasted. A tap is one that moved less than 1% of the screen either way.
class Interaction {
public:
    Interaction(Engine::Vector2 position, InteractionType type, Engine::Touch touch);

    // Follows the interaction on mb, once per frame: moved while the pointer is down, then ended.
    // The interaction must outlive the following (it ends with mb at the latest).
    void MonitorTouch(Engine::Behaviour& mb, InteractionCallback moved, InteractionCallback ended);

    bool tap() const;
    float duration() const { return _duration; }

    Engine::Vector2 position;
    Engine::Vector2 initialPosition;
    float distance = 0.0f;
    InteractionType type;
    Engine::Touch touch;
    float tapThreshold = 0.01f;

private:
    static Engine::Routine Follow(Interaction* self, InteractionCallback moved, InteractionCallback ended);

    float _duration = 0.0f;
};

}  // namespace KVKit

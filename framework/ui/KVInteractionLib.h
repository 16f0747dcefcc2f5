#pragma once
#include <optional>

#include "framework/ui/Interaction.h"

namespace KVKit {

// Starts the following of one pointer interaction at a time.
class KVInteractionLib {
public:
    // A new touch interaction at the first finger, or nothing when no finger is down or an
    // interaction is already being followed.
    static std::optional<Interaction> GetSingleTouchInteraction();

    static inline bool singleInteractionInCourse = false;

    // The frame's input: the running UI system's, or null.
    static const Engine::InputSystem* Input();
    // Whether the mouse's primary button is held, from the pointer samples seen so far.
    static bool MouseHeld();
    static Engine::Vector2 MousePosition();
};

}  // namespace KVKit

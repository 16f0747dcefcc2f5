#pragma once
#include "engine/core/Math.h"

namespace Engine {

class GameObject;

// The sizes an element asks of a layout, along one axis (0 horizontal, 1 vertical), in its
// parent's units: a layout element's values where set, else what its layout group, text or
// sprite image needs. Preferred is never below minimum.
class LayoutUtility {
public:
    static float GetMinSize(const GameObject& object, int axis);
    static float GetPreferredSize(const GameObject& object, int axis);
    static float GetFlexibleSize(const GameObject& object, int axis);
    // All three along both axes at once (index 0 horizontal, 1 vertical): what layout groups read
    // of each child every frame, gathered in one look at its components.
    struct Sizes {
        float min[2];
        float preferred[2];
        float flexible[2];
    };
    static Sizes GetSizes(const GameObject& object);
    // Whether a layout group places this child (active, and not ignoring layout).
    static bool TakesPart(const GameObject& child);
};

}  // namespace Engine

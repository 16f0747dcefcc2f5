#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

// Shows what lies under its object only inside the object's rectangle, and lets pointers reach
// it only there. Masks inside masks clip to where both show. An inverted mask is a hole: what
// lies under it shows and takes pointers only outside the rectangle (a darkening overlay with a
// window onto the control it points at); the innermost hole counts.
class RectMask : public Behaviour {
public:
    bool inverted = false;
};

}  // namespace Engine

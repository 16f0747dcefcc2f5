#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {

class GameObject;

// What a pointer handler is told. Positions are in window pixels (origin top left, y down);
// Canvas::ScreenToCanvas turns them into canvas units.
struct PointerEventData {
    std::int64_t pointerId = 0;
    Vector2 position;       // where the pointer is now
    Vector2 delta;          // movement since the pointer's previous event
    Vector2 pressPosition;  // where it went down
    bool dragging = false;
    Ref<GameObject> pointerEnter;           // the top-most object under the pointer
    Ref<GameObject> pointerPress;           // the object that took the press
    Ref<GameObject> pointerDrag;            // the object being dragged
    Ref<GameObject> pointerCurrentRaycast;  // the object hit at this event
};

}  // namespace Engine

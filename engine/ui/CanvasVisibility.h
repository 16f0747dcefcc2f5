#pragma once

namespace Engine {

class GameObject;

// Whether an element is drawn at all: it lies entirely outside its canvas, or outside the
// rectangle of a mask above it (a scroll view's viewport), or has no canvas or rectangle.
// An element that touches the visible area only at an edge counts as outside.
bool IsOutsideCanvas(const GameObject& object);

}  // namespace Engine

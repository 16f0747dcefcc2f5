#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"

namespace Engine {

class GameObject;

// The coordinate space a UI element lays its children out in: its rectangle in its own (unscaled)
// units, and how those units map to canvas units (canvas = origin + scale * local).
struct LayoutSpace {
    Rect rect;
    Vector2 origin{0.0f, 0.0f};
    Vector2 scale{1.0f, 1.0f};

    Vector2 ToCanvas(Vector2 local) const { return origin + Vector2::Scale(scale, local); }
    Vector2 FromCanvas(Vector2 canvas) const;
    // The rectangle in canvas units (a negative scale flips it; the result has positive size).
    Rect CanvasRect() const;
};

// Rect-transform layout: where an element lies under its parent, with scale about its pivot.
class RectLayout {
public:
    // The space of an element with transform `t` inside `parent`.
    static LayoutSpace Child(const LayoutSpace& parent, const RectTransform& t);
    // The space of a canvas of the given size (the root of its layout).
    static LayoutSpace Root(Vector2 canvasSize) { return {{0.0f, 0.0f, canvasSize.x, canvasSize.y}, {0, 0}, {1, 1}}; }
    // The object's space in its canvas's units, or nothing when no canvas is above it.
    static std::optional<LayoutSpace> SpaceOf(const GameObject& object);
    static std::optional<Rect> CanvasRectOf(const GameObject& object);
};

}  // namespace Engine

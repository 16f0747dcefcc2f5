#pragma once
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/render/IRenderer.h"

namespace Engine {

// Room kept free between an element and its parent's edges, in the parent's units.
struct Insets {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// Sets a transform's anchors, pivot, position and size in one step, by the parent's edges rather
// than by an offset from its centre, so that the element follows its parent's size.
class RectAnchors {
public:
    // The parent's rectangle less the insets.
    static void Fill(RectTransform& t, const Insets& inset = {});
    // Across the parent's width less the side insets, `height` high, along the edge that `edge`'s
    // row names (upper: the top less inset.top, lower: the bottom plus inset.bottom, middle: centred).
    static void FillWidth(RectTransform& t, TextAnchor edge, float height, const Insets& inset = {});
    // The element's `point` (a corner, an edge's middle or the centre) on the same point of the
    // parent, moved by offset (x right, y up).
    static void Pin(RectTransform& t, TextAnchor point, Vector2 size, Vector2 offset = {0, 0});

private:
    // A point's place in a rectangle as fractions: x 0 left to 1 right, y 0 bottom to 1 top.
    static Vector2 Fraction(TextAnchor point);
};

}  // namespace Engine

#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine {

// A rectangular 2D hit area for objects in the world (outside any canvas), centred on its
// object's world position plus offset. size and offset are in the object's own units and follow
// its world scale, as a sprite renderer's picture does. Pointers find it with HitAt.
class BoxCollider2D : public Behaviour {
public:
    BoxCollider2D();
    ~BoxCollider2D() override;

    Vector2 size{1.0f, 1.0f};
    Vector2 offset{0.0f, 0.0f};

    // The world rectangle it covers.
    Rect WorldBounds() const;
    // Whether a world point lies inside it (edges as Rect::Contains).
    bool OverlapPoint(Vector2 worldPoint) const;

    // The enabled collider, active in the hierarchy, on top at a world point: one whose object
    // carries a sprite renderer drawn later wins over one drawn earlier, and any of those over a
    // collider without a renderer; among these the one made last. Null when none covers it.
    static BoxCollider2D* HitAt(Vector2 worldPoint);
    // The same for a screen position (window pixels, y down) seen through the main camera; null
    // without one.
    static BoxCollider2D* HitAtScreen(Vector2 screenPosition);
};

}  // namespace Engine

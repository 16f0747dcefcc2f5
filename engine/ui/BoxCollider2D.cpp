/*
 * Finds which collider lies under a point. Colliders enter a shared list when constructed and
 * leave it when destroyed, so the list is in order of creation. HitAt first walks the visible
 * sprite renderers from the last drawn, then the list from its end for colliders without a
 * renderer; HitAtScreen converts the point through the main camera first.
 */
#include "engine/ui/BoxCollider2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/SpriteRenderer.h"

namespace Engine {

namespace {
std::vector<BoxCollider2D*>& All() {
    static std::vector<BoxCollider2D*> colliders;
    return colliders;
}

bool Live(const BoxCollider2D& c) { return c.IsActiveAndEnabled() && !c.IsDestroyRequested(); }
}  // namespace

BoxCollider2D::BoxCollider2D() { All().push_back(this); }
BoxCollider2D::~BoxCollider2D() { std::erase(All(), this); }

Rect BoxCollider2D::WorldBounds() const {
    if (gameObject() == nullptr) return {};
    const Vector2 s = Camera::WorldScaleOf(*gameObject());
    const Vector2 centre = Camera::WorldPositionOf(*gameObject()) + Vector2::Scale(s, offset);
    // A mirrored object has a negative scale; abs keeps the extent positive, so size 2 at scale -3
    // covers 6.
    const Vector2 extent{std::abs(size.x * s.x), std::abs(size.y * s.y)};
    return {centre.x - extent.x / 2, centre.y - extent.y / 2, extent.x, extent.y};
}

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const { return WorldBounds().Contains(worldPoint); }

BoxCollider2D* BoxCollider2D::HitAt(Vector2 worldPoint) {
    // Renderers in drawing order, the last drawn first.
    const auto drawn = SpriteRenderer::Visible();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        const auto colliders = (*it)->gameObject()->GetComponents<BoxCollider2D>();
        for (auto c = colliders.rbegin(); c != colliders.rend(); ++c)
            if (Live(**c) && (*c)->OverlapPoint(worldPoint)) return *c;
    }
    const auto& all = All();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        BoxCollider2D* c = *it;
        // A collider with a renderer had its turn above; if that renderer was not among the
        // visible ones, the collider is not hit at all.
        if (!Live(*c) || c->gameObject()->GetComponent<SpriteRenderer>() != nullptr) continue;
        if (c->OverlapPoint(worldPoint)) return c;
    }
    return nullptr;
}

BoxCollider2D* BoxCollider2D::HitAtScreen(Vector2 screenPosition) {
    const Camera* camera = Camera::main();
    return camera != nullptr ? HitAt(camera->ScreenToWorldPoint(screenPosition)) : nullptr;
}

}  // namespace Engine

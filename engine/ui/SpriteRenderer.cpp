/*
 * Keeps a shared list of the living sprite renderers and builds the sorted draw list from it. The
 * constructor and destructor maintain that list, so it stands in construction order, and Visible
 * relies on this to break ties.
 */
#include "engine/ui/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Camera.h"

namespace Engine {

namespace {
std::vector<SpriteRenderer*>& All() {
    static std::vector<SpriteRenderer*> renderers;
    return renderers;
}
}  // namespace

SpriteRenderer::SpriteRenderer() { All().push_back(this); }
SpriteRenderer::~SpriteRenderer() { std::erase(All(), this); }

Rect SpriteRenderer::WorldBounds() const {
    if (!sprite || gameObject() == nullptr) return {};
    const Vector2 p = Camera::WorldPositionOf(*gameObject());
    const Vector2 s = Camera::WorldScaleOf(*gameObject());
    // abs keeps a mirrored sprite's size positive: 200 pixels at 100 per unit and scale -1.5 cover
    // 3 units.
    const Vector2 size{sprite->rect().width / sprite->pixelsPerUnit() * std::abs(s.x),
                       sprite->rect().height / sprite->pixelsPerUnit() * std::abs(s.y)};
    return {p.x - size.x / 2, p.y - size.y / 2, size.x, size.y};
}

std::vector<SpriteRenderer*> SpriteRenderer::Visible() {
    std::vector<SpriteRenderer*> out;
    for (SpriteRenderer* r : All())
        if (r->sprite && r->IsActiveAndEnabled() && !r->IsDestroyRequested()) out.push_back(r);
    // The sort must be stable, or equal sorting orders would lose their construction order.
    std::stable_sort(out.begin(), out.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

}  // namespace Engine

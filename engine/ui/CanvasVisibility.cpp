/*
 * Narrows the canvas area by the mask rectangles above an element and tests the element's
 * rectangle against what is left, in canvas units.
 */
#include "engine/ui/CanvasVisibility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectMask.h"

namespace Engine {

bool IsOutsideCanvas(const GameObject& object) {
    const auto* canvas = Canvas::Of(object);
    const auto rect = RectLayout::CanvasRectOf(object);
    if (!canvas || !rect) return true;
    const Vector2 size = canvas->CanvasSize();
    float left = 0, bottom = 0, right = size.x, top = size.y;
    // Starts at the parent, as a mask on the element itself limits only its descendants.
    for (const GameObject* above = object.parent(); above; above = above->parent()) {
        if (!above->GetComponent<RectMask>()) continue;
        const auto mask = RectLayout::CanvasRectOf(*above);
        if (!mask) continue;
        left = std::max(left, mask->x);
        bottom = std::max(bottom, mask->y);
        right = std::min(right, mask->xMax());
        top = std::min(top, mask->yMax());
    }
    // With a right limit of 1080, an element starting at 1080 is outside.
    return rect->xMax() <= left || rect->x >= right || rect->yMax() <= bottom || rect->y >= top;
}

}  // namespace Engine

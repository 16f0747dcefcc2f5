#include "engine/ui/RectLayout.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

Vector2 LayoutSpace::FromCanvas(Vector2 canvas) const {
    const Vector2 d = canvas - origin;
    return {scale.x != 0.0f ? d.x / scale.x : 0.0f, scale.y != 0.0f ? d.y / scale.y : 0.0f};
}

Rect LayoutSpace::CanvasRect() const {
    const Vector2 a = ToCanvas({rect.xMin(), rect.yMin()});
    const Vector2 b = ToCanvas({rect.xMax(), rect.yMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

LayoutSpace RectLayout::Child(const LayoutSpace& parent, const RectTransform& t) {
    LayoutSpace child;
    // The child's rectangle is in the parent's units; its scale applies about its pivot.
    child.rect = t.RectIn(parent.rect);
    const Vector2 pivot{child.rect.x + child.rect.width * t.pivot.x, child.rect.y + child.rect.height * t.pivot.y};
    child.scale = Vector2::Scale(parent.scale, t.localScale);
    child.origin = parent.ToCanvas(pivot) - Vector2::Scale(child.scale, pivot);
    return child;
}

std::optional<LayoutSpace> RectLayout::SpaceOf(const GameObject& object) {
    // Laid out from the outermost canvas; a canvas inside another is placed like any element.
    std::vector<const GameObject*> chain;  // the object, then its parents
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) chain.push_back(o);
    std::size_t rootIndex = chain.size();
    for (std::size_t i = 0; i < chain.size(); ++i)
        if (chain[i]->GetComponent<Canvas>() != nullptr) rootIndex = i;
    if (rootIndex == chain.size()) return std::nullopt;
    const Canvas* canvas = chain[rootIndex]->GetComponent<Canvas>();
    chain.resize(rootIndex);  // the elements below the canvas
    LayoutSpace space = Root(canvas->CanvasSize());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) space = Child(space, (*it)->rectTransform);
    return space;
}

std::optional<Rect> RectLayout::CanvasRectOf(const GameObject& object) {
    auto space = SpaceOf(object);
    if (!space) return std::nullopt;
    return space->CanvasRect();
}

}  // namespace Engine

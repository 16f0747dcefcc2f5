/*
 * Converts between an object's anchored position and its place on the canvas, by way of its
 * parent's layout space. WorldPosition and SetWorldPosition are inverses built on the same anchor
 * reference, and SetParent uses both to carry an object from one parent to another without a
 * visible jump.
 */
#include "tutorial/visuals/UiPlacement.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/RectLayout.h"

namespace Quintara::Tutorial::UiPlacement {

namespace {

// The point of the parent's rectangle that anchoredPosition counts from, in the parent's units.
Engine::Vector2 AnchorReference(const Engine::RectTransform& t, const Engine::Rect& parent) {
    const float minX = parent.x + parent.width * t.anchorMin.x;
    const float minY = parent.y + parent.height * t.anchorMin.y;
    const float maxX = parent.x + parent.width * t.anchorMax.x;
    const float maxY = parent.y + parent.height * t.anchorMax.y;
    // With both anchors equal the pivot has no effect here. With anchors at 0 and 1 across a
    // parent 1000 wide starting at 0, a pivot of 0.25 gives 250.
    return {minX + (maxX - minX) * t.pivot.x, minY + (maxY - minY) * t.pivot.y};
}

std::optional<Engine::LayoutSpace> ParentSpace(const Engine::GameObject& object) {
    if (object.parent() == nullptr) return std::nullopt;
    return Engine::RectLayout::SpaceOf(*object.parent());
}

}  // namespace

Engine::Vector2 WorldPosition(const Engine::GameObject& object) {
    const auto parent = ParentSpace(object);
    const auto& t = object.rectTransform;
    if (!parent) return t.anchoredPosition;
    return parent->ToCanvas(AnchorReference(t, parent->rect) + t.anchoredPosition);
}

void SetWorldPosition(Engine::GameObject& object, Engine::Vector2 world) {
    const auto parent = ParentSpace(object);
    auto& t = object.rectTransform;
    if (!parent) {
        t.anchoredPosition = world;
        return;
    }
    t.anchoredPosition = parent->FromCanvas(world) - AnchorReference(t, parent->rect);
}

void SetParent(Engine::GameObject& object, Engine::GameObject& parent, bool keepWorld) {
    if (!keepWorld) {
        object.SetParent(&parent);
        return;
    }
    // The old space, position and scale must be read before the object is moved, since all three
    // depend on the parent it has now.
    const auto oldParent = ParentSpace(object);
    const Engine::Vector2 world = WorldPosition(object);
    const Engine::Vector2 worldScale = oldParent
                                           ? Engine::Vector2::Scale(oldParent->scale, object.rectTransform.localScale)
                                           : object.rectTransform.localScale;
    object.SetParent(&parent);
    const auto newParent = ParentSpace(object);
    if (!oldParent || !newParent) return;
    auto& t = object.rectTransform;
    // The new parent's scale is divided out: a drawn scale of 0.5 under a parent scaled 2 needs a
    // local 0.25. An axis on which the parent's scale is zero keeps its local value, as there is
    // nothing to divide by.
    t.localScale = {newParent->scale.x != 0.0f ? worldScale.x / newParent->scale.x : t.localScale.x,
                    newParent->scale.y != 0.0f ? worldScale.y / newParent->scale.y : t.localScale.y};
    SetWorldPosition(object, world);
}

}  // namespace Quintara::Tutorial::UiPlacement

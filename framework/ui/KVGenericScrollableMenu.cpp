/*
 * Sets a list's height from its child count, polled each frame and applied only on a change.
 */
#include "framework/ui/KVGenericScrollableMenu.h"

#include "engine/core/GameObject.h"

namespace KVKit {

void KVGenericScrollableMenu::Start() {
    layoutElement = GetComponent<Engine::GridLayoutGroup>();
    Resize();
}

void KVGenericScrollableMenu::Update() {
    if (gameObject()->childCount() != children) Resize();
}

void KVGenericScrollableMenu::Resize() {
    children = gameObject()->childCount();
    const float cellHeight = layoutElement ? layoutElement->cellSize.y : 0.0f;
    // Five children with cells 80 high give 400; without a grid the height is 0.
    rectTransform().sizeDelta = {0.0f, static_cast<float>(children) * cellHeight};
}

}  // namespace KVKit

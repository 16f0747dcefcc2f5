/*
 * Copies the configured layer name and order onto the sprite renderer beside it, and does nothing
 * without one.
 */
#include "presentation/views/ForceSortingLayer.h"

#include "engine/ui/SpriteRenderer.h"

namespace Quintara::UI {

void ForceSortingLayer::Apply() {
    if (auto* renderer = GetComponent<Engine::SpriteRenderer>()) {
        renderer->sortingLayerName = SortingLayerName;
        renderer->sortingOrder = SortingOrder;
    }
}

}  // namespace Quintara::UI

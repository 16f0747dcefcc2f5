/*
 * Shows or hides a canvas group through its alpha and input flags, without deactivating the
 * object. Without a group, the calls do nothing.
 */
#include "framework/ui/EnableCanvasGroup.h"

#include "engine/core/GameObject.h"

namespace KVKit {

void EnableCanvasGroup::Start() { canvasGroup = GetComponent<Engine::CanvasGroup>(); }

void EnableCanvasGroup::SetRenderer(bool active) {
    if (active)
        EnableRenderer();
    else
        DisableRenderer();
}

void EnableCanvasGroup::EnableRenderer() {
    if (auto* group = canvasGroup.Get()) {
        group->alpha = 1.0f;
        group->interactable = true;
        group->blocksRaycasts = true;
    }
}

void EnableCanvasGroup::DisableRenderer() {
    if (auto* group = canvasGroup.Get()) {
        // Alpha alone would only make it invisible, so both input flags are cleared too.
        group->alpha = 0.0f;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

}  // namespace KVKit

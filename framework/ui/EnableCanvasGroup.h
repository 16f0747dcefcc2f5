#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace KVKit {

// Shows and hides a group of UI elements together through the canvas group on its object.
class EnableCanvasGroup : public Engine::Behaviour {
public:
    void SetRenderer(bool active);
    // Alpha 1, interactable, takes pointer hits.
    void EnableRenderer();
    // Alpha 0, not interactable, lets pointers through.
    void DisableRenderer();

    Engine::Ref<Engine::CanvasGroup> canvasGroup;

protected:
    void Start() override;
};

}  // namespace KVKit

#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

// Raises onClick when clicked while interactable. It is hit through a graphic on its own object
// or on one of its children.
class Button : public Behaviour, public IPointerClickHandler {
public:
    bool interactable = true;
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace Engine

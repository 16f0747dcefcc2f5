#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

// Raises onClick when clicked while interactable. It is hit through a graphic on its own object
// or on one of its children. Listeners are added (Subscribe) and removed at any time.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace Engine

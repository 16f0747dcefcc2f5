/*
 * Passes a click on to onClick only while interactable and active.
 */
#include "engine/ui/Button.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable() && IsActiveAndEnabled()) onClick.Invoke();
}

}  // namespace Engine

#include "engine/ui/Button.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData&) {
    if (interactable && IsActiveAndEnabled()) onClick.Invoke();
}

}  // namespace Engine

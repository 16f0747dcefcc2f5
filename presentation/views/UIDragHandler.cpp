#include "presentation/views/UIDragHandler.h"

#include "engine/core/GameObject.h"

namespace Quintara::UI {

void UIDragHandler::OnBeginDrag(Engine::PointerEventData&) {
    if (!target) target = Engine::Ref<Engine::GameObject>(gameObject());
}

void UIDragHandler::OnDrag(Engine::PointerEventData& eventData) {
    auto* moved = target.Get();
    if (!moved) return;
    // Window pixels have y down; anchored positions have y up.
    moved->rectTransform.anchoredPosition.x += eventData.delta.x;
    moved->rectTransform.anchoredPosition.y -= eventData.delta.y;
}

}  // namespace Quintara::UI

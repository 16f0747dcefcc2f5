/*
 * Keeps the on/off state, mirrors it in the graphic and reports a turn-on to the group, which
 * switches the others off.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace Engine {

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
    // Set before registering, so the group and its listeners already see the new membership.
    group_ = newGroup;
    if (newGroup == nullptr) return;
    newGroup->Register(*this);
    if (isOn_) newGroup->NotifyToggleOn(*this, true);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::Start() { ShowGraphic(); }

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    ToggleGroup* g = group_.Get();
    if (isOn_ && g != nullptr && !g->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn_) return;
    // The state changes before anyone is told, and the other toggles' off events come before this
    // one's on event.
    isOn_ = value;
    ShowGraphic();
    if (isOn_) {
        if (ToggleGroup* g = group_.Get()) g->NotifyToggleOn(*this, notify);
    }
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

}  // namespace Engine

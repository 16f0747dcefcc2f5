/*
 * Tints a toggle's target graphic with the pressed color while on and the normal color while off.
 */
#include "framework/ui/KVToggleButton.h"

#include <stdexcept>

#include "engine/ui/Image.h"

namespace KVKit {

void KVToggleButton::Start() {
    Engine::Toggle::Start();
    auto* image = dynamic_cast<Engine::Image*>(targetGraphic.Get());
    if (image) normalSprite = image->sprite;
    changed_ = onValueChanged.Subscribe([this](bool) { ShowState(); });
    SetIsOn(defaulValue);
    // Called directly so the first tint does not depend on SetIsOn raising a change event.
    ShowState();
}

void KVToggleButton::ShowState() {
    // Only color tinting is supported; another transition throws.
    if (transition != Transition::ColorTint) throw std::logic_error("KVToggleButton: transition not implemented");
    if (auto* target = targetGraphic.Get()) target->color = IsOn() ? colors.pressedColor : colors.normalColor;
}

}  // namespace KVKit

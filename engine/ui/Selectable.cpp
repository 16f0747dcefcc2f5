/*
 * Shows a control's pointer and interactable state as a tint on its target graphic. Pointer
 * handlers only set flags; Update derives the state from them each time and starts, continues or
 * ends a fade. A change of `interactable` or of a canvas group therefore shows without any
 * notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && gameObject() != nullptr && CanvasGroup::InteractableAt(*gameObject());
}

// The order is the priority: disabled hides a press, and a press hides hovering. Leaving the
// control while pressed keeps it Pressed until pointer up.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic && gameObject() != nullptr) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTint(true); }

// Flags are cleared so an old press or hover doesn't show again on enabling.
void Selectable::OnDisable() {
    pressed_ = hovered_ = false;
    if (Graphic* g = targetGraphic.Get(); g != nullptr && transition == Transition::ColorTint)
        g->SetTint(Color::white());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }
// Recorded even when not interactable, so a control enabled under the pointer highlights at once.
void Selectable::OnPointerEnter(PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { hovered_ = false; }

Color Selectable::TargetTint() const {
    Color c;
    switch (CurrentState()) {
        case State::Normal:
            c = colors.normalColor;
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    const float m = colors.colorMultiplier;
    return {Mathf::Clamp01(c.r * m), Mathf::Clamp01(c.g * m), Mathf::Clamp01(c.b * m), Mathf::Clamp01(c.a * m)};
}

void Selectable::ApplyTint(bool instant) {
    Graphic* g = targetGraphic.Get();
    if (g == nullptr || transition != Transition::ColorTint) return;
    const Color target = TargetTint();
    // A zero duration also ends a running fade here, before Update would divide by it.
    if (instant || colors.fadeDuration <= 0.0f) {
        g->SetTint(target);
        fading_ = false;
        fadeTo_ = target;
        return;
    }
    // A running fade to the same target is left alone; restarting it each frame would keep
    // fadeTime_ near zero. A new target starts from the tint now shown, so turning back midway
    // doesn't jump.
    if (!(target == fadeTo_) || !fading_) {
        if (target == g->Tint()) {
            fadeTo_ = target;
            fading_ = false;
            return;
        }
        fadeFrom_ = g->Tint();
        fadeTo_ = target;
        fadeTime_ = 0.0f;
        fading_ = true;
    }
}

void Selectable::Update() {
    ApplyTint(false);
    if (!fading_) return;
    Graphic* g = targetGraphic.Get();
    if (g == nullptr) return;
    fadeTime_ += Time::unscaledDeltaTime;
    // With a duration of 0.1, 0.025 seconds in gives a quarter of the way.
    const float t = Mathf::Clamp01(fadeTime_ / colors.fadeDuration);
    g->SetTint(Color::Lerp(fadeFrom_, fadeTo_, t));
    if (t >= 1.0f)
        fading_ = false;
    else if (Runtime* runtime = Runtime::Current())
        runtime->RequestFrame();  // the fade goes on in the next frame
}

}  // namespace Engine

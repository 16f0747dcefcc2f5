#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

// The tints of a colour-tint transition, multiplied by colorMultiplier; a change of state fades
// to the new tint over fadeDuration seconds of unscaled time.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = ColorFromBytes(245, 245, 245);
    Color pressedColor = ColorFromBytes(200, 200, 200);
    Color disabledColor = ColorFromBytes(200, 200, 200, 128);
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

// A control the player works: it is interactable while its own flag and the canvas groups above
// allow, and tints its target graphic by its state (normal, highlighted under the pointer,
// pressed, disabled).
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // the graphic on this object when not set

    bool IsInteractable() const;
    State CurrentState() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    bool IsPressed() const { return pressed_; }

private:
    Color TargetTint() const;
    void ApplyTint(bool instant);

    bool pressed_ = false;
    bool hovered_ = false;
    Color fadeFrom_ = Color::white();
    Color fadeTo_ = Color::white();
    float fadeTime_ = 0.0f;
    bool fading_ = false;
};

}  // namespace Engine

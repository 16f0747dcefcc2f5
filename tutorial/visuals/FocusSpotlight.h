#pragma once
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/ui/KVBackKeyManager.h"

namespace Engine {
class GameObject;
class Tween;
}  // namespace Engine

namespace Quintara::Tutorial {

class SpotlightOverlay;

// A darkening overlay with a hole around one or two controls: the hole closes in from
// scaleFactor times its size while the overlay fades in, and opens out again while it fades.
//
// Building one (once per tutorial template):
//     FocusSpotlight& spotlight = FocusSpotlight::Create(parentObject);
// Create makes the spotlight's object under `parent`, stretched over it, with the overlay
// (backgroundImage, in the look's dim colour), the hole (mask, its corners rounded by the hole
// art) and the two pivots; the object starts inactive. Dismiss is its only way out: the back key
// when Focus registered it, or else a tap in the hole (the control a single-control spotlight asks
// the player to press). The overlay outside the hole swallows touches.
//
// The back-key entry Focus registers is removed by its handle when the spotlight dismisses, starts
// fading out (also without a dismiss, as the tutorial's teardown does) or goes.
class FocusSpotlight : public Engine::Behaviour {
public:
    static FocusSpotlight& Create(Engine::GameObject& parent);

    // Scene-supplied.
    Engine::Ref<Engine::GameObject> mask;
    Engine::Ref<Engine::GameObject> initPivot;
    Engine::Ref<Engine::GameObject> endPivot;
    Engine::Ref<SpotlightOverlay> backgroundImage;

    Engine::Vector2 distanceFactor{2.2f, 1.5f};
    float scaleFactor = 5.0f;
    float duration = 1.0f;
    Engine::Color endColor = Engine::Color::black();

    Engine::Vector2 finalSizeDelta{0.0f, 0.0f};
    Engine::Vector2 finalAnchoredPosition{0.0f, 0.0f};

    void Focus(Engine::GameObject& startPivotObject, Engine::GameObject& endPivotObject, std::function<void()> onClose,
               bool dismissOnBackkey);
    void Dismiss();
    void FadeOut();

    // The hole for the two pivots' anchored positions and sizes in the spotlight's space (I, Is;
    // E, Es) and the end control's own anchored position in its parent's space.
    struct Hole {
        Engine::Vector2 sizeDelta;
        Engine::Vector2 anchoredPosition;
    };
    static Hole ComputeHole(Engine::Vector2 initPosition, Engine::Vector2 initSize, Engine::Vector2 endPosition,
                            Engine::Vector2 endSize, Engine::Vector2 endOwnPosition, Engine::Vector2 factor);

    bool HasCloseAction() const { return static_cast<bool>(onClose_); }
    bool DismissOnBackkey() const { return dismissOnBackkey_; }
    // The back-key entry Focus registered, 0 when none is registered.
    KVKit::KVBackKeyManager::Handle BackKeyHandle() const { return backKeyHandle_; }

protected:
    void OnDestroy() override;

private:
    void ComputeHole(Engine::GameObject& start, Engine::GameObject& end);
    void FadeIn();
    void KillTweens();
    void RemoveBackKeyEntry();

    std::function<void()> onClose_;
    bool dismissOnBackkey_ = false;
    KVKit::KVBackKeyManager::Handle backKeyHandle_ = 0;
    std::shared_ptr<Engine::Tween> sizeTween_;
    std::shared_ptr<Engine::Tween> colorTween_;
};

}  // namespace Quintara::Tutorial

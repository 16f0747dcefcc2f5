#pragma once
#include "engine/core/Behaviour.h"
#include "framework/util/Event.h"

namespace Quintara::UI {

// Actions an animation calls from its events: destroying or hiding the animated object, and
// saying that a clip has ended. The ended flag clears itself timeToResetClipEndedFlag seconds
// (game time) after AnimationEnded, or at once through ResetClipEndedFlag.
class DefaultAnimActions : public Engine::Behaviour {
public:
    float timeToResetClipEndedFlag = 0.1f;
    float timeCounter = 0.0f;
    bool animationClipEnded = false;
    KVKit::Event<> OnAnimationEnded;

    void DestroyParent();
    // Destroys its own object; one already destroyed is reported as a warning.
    void DestroyObject();
    // DestroyObject after `delay` seconds, on the framework timer.
    void DestroyDelayed(float delay);
    void DisableObject();
    void AnimationEnded();
    void ResetClipEndedFlag() { animationClipEnded = false; }
    // Drops every OnAnimationEnded listener.
    void ClearEvents();

protected:
    void Update() override;
    void OnDisable() override { ClearEvents(); }
};

}  // namespace Quintara::UI

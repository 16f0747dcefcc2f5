#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class Animator;
}

namespace Quintara::Economy::Ads {

// The toast "the video is not ready" that a screen shows when the player asks for a rewarded ad
// that has not loaded. One toast per scene: it hides itself when it starts, and Show() plays it
// once on the toast of the current scene.
class FeedbackAdNotReady : public Engine::Behaviour {
public:
    // The toast's animation (scene-supplied; may be empty). Its state "Show" plays from the start.
    Engine::Ref<Engine::Animator> Animation;
    // How long the toast stays up: the length of its animation.
    float DisplaySeconds = 1.5f;

    static void Show();
    // The toast of the current scene, or null.
    static FeedbackAdNotReady* Instance() { return instance; }
    bool IsShowing() const { return showing_; }

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Display();
    Engine::Routine DisplayRoutine();
    void StopDisplay();

    Engine::RoutineHandle showRoutine;
    bool showing_ = false;
    static inline FeedbackAdNotReady* instance = nullptr;
};

}  // namespace Quintara::Economy::Ads

/*
 * Runs the destroy, hide and clip-ended actions, with both direct and delayed destruction of the
 * own object going through DestroyObject. AnimationEnded raises a flag that Update counts down in
 * scaled time. Both ask the runtime for a frame at the due moment, so the flag can clear even when
 * nothing else needs drawing.
 */
#include "presentation/views/DefaultAnimActions.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/time/KVTimer.h"

namespace Quintara::UI {

void DefaultAnimActions::DestroyParent() {
    if (Engine::GameObject* parent = gameObject()->parent()) Engine::Destroy(parent);
}

void DefaultAnimActions::DestroyObject() {
    if (IsDestroyRequested() || gameObject()->IsDestroyRequested()) {
        Engine::Debug::LogWarning("[Default AnimationAction]: Object Already deleted");
        return;
    }
    Engine::Destroy(gameObject());
}

void DefaultAnimActions::DestroyDelayed(float delay) {
    // The timer can outlive this component, so the callback holds a Ref and tests it on firing
    // instead of capturing a raw this.
    Engine::Ref<DefaultAnimActions> self(this);
    KVKit::KVTimer::RunWithDelay(
        delay,
        [self] {
            if (auto* actions = self.Get())
                actions->DestroyObject();
            else
                Engine::Debug::LogWarning("[Default AnimationAction]: Object Already deleted");
        },
        1);
}

void DefaultAnimActions::DisableObject() { gameObject()->SetActive(false); }

void DefaultAnimActions::AnimationEnded() {
    animationClipEnded = true;
    timeCounter = 0.0f;
    // Converts game time to real time: 0.1 s at timeScale 0.5 is due 0.2 s from now. The check for
    // a positive scale also avoids dividing by zero while paused.
    if (auto* runtime = Engine::Runtime::Current(); runtime != nullptr && Engine::Time::timeScale > 0.0f)
        runtime->RequestFrameAt(Engine::Time::realtimeSinceStartup +
                                timeToResetClipEndedFlag / Engine::Time::timeScale);
    // Invoked last, so a listener that calls ResetClipEndedFlag is not overwritten.
    OnAnimationEnded.Invoke();
}

// OnDisable calls this too, so listeners must be added again after a disable.
void DefaultAnimActions::ClearEvents() { OnAnimationEnded = KVKit::Event<>(); }

void DefaultAnimActions::Update() {
    if (!animationClipEnded) return;
    timeCounter += Engine::Time::deltaTime;
    if (timeCounter >= timeToResetClipEndedFlag) {
        animationClipEnded = false;
        return;
    }
    // Nothing shows the flag: a frame is asked for only when it is due to clear.
    if (auto* runtime = Engine::Runtime::Current(); runtime != nullptr && Engine::Time::timeScale > 0.0f)
        runtime->RequestFrameAt(Engine::Time::realtimeSinceStartup +
                                (timeToResetClipEndedFlag - timeCounter) / Engine::Time::timeScale);
}

}  // namespace Quintara::UI

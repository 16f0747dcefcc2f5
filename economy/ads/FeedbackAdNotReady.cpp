/*
 * Shows a toast for DisplaySeconds and hides it again; Show reaches it through the static instance
 * that Start registers, and does nothing without one.
 */
#include "economy/ads/FeedbackAdNotReady.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace Quintara::Economy::Ads {

void FeedbackAdNotReady::Start() {
    instance = this;
    gameObject()->SetActive(false);
}

void FeedbackAdNotReady::Show() {
    if (instance) instance->Display();
}

void FeedbackAdNotReady::Display() {
    // Ends an earlier run first, or its routine would hide the restarted toast too soon.
    StopDisplay();
    gameObject()->SetActive(true);
    if (auto* animation = Animation.Get()) animation->Play("Show", 0, 0.0f);
    showing_ = true;
    showRoutine = StartRoutine(DisplayRoutine());
}

Engine::Routine FeedbackAdNotReady::DisplayRoutine() {
    co_await Engine::WaitForSecondsRealtime(DisplaySeconds);
    showing_ = false;
    showRoutine = {};
    gameObject()->SetActive(false);
}

void FeedbackAdNotReady::StopDisplay() {
    if (showRoutine) StopRoutine(showRoutine);
    showRoutine = {};
    showing_ = false;
}

void FeedbackAdNotReady::OnDisable() { StopDisplay(); }

void FeedbackAdNotReady::OnDestroy() {
    StopDisplay();
    // Leaves the pointer alone if another toast has registered since.
    if (instance == this) instance = nullptr;
}

}  // namespace Quintara::Economy::Ads

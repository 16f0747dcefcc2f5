/*
 * Poses the bound animator's object from an animation clip, with the animator disabled meanwhile;
 * pause and stop both hand control back through Release.
 */
#include "presentation/timeline/AnimationTrack.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace Quintara::Timeline {

std::unique_ptr<Engine::TimelineClipBehaviour> AnimationTrackClip::CreateBehaviour(Engine::TimelineDirector&) {
    auto behaviour = std::make_unique<AnimationTrackBehaviour>();
    behaviour->Animation = Animation;
    return behaviour;
}

void AnimationTrackBehaviour::ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) {
    auto* animator = dynamic_cast<Engine::Animator*>(binding);
    if (!animator || !animator->gameObject()) return;
    // Only the first frame disables the animator and remembers it for Release.
    if (!held_) {
        held_ = animator;
        animator->SetEnabled(false);
    }
    // With a length of 2, a time of 2.5 samples at 2, so the last pose is held.
    if (Animation.sample)
        Animation.sample(*animator->gameObject(), std::clamp(static_cast<float>(frame.time), 0.0f, Animation.length));
}

void AnimationTrackBehaviour::OnBehaviourPause(const Engine::ClipFrame&) { Release(); }

void AnimationTrackBehaviour::OnGraphStop(const Engine::ClipFrame&) { Release(); }

void AnimationTrackBehaviour::Release() {
    if (auto* animator = held_.Get()) {
        animator->SetEnabled(true);
        animator->Evaluate(0);  // the animator's state poses the object again
    }
    // Makes a second Release, such as a stop after a pause, do nothing.
    held_.Reset();
}

}  // namespace Quintara::Timeline

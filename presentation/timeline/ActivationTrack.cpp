/*
 * Keeps the bound object active while a clip plays and switches it off when the clip pauses. The
 * pause and stop calls receive no binding, so they act on the object ProcessFrame stored in the
 * last frame.
 */
#include "presentation/timeline/ActivationTrack.h"

#include "engine/core/Component.h"

namespace Quintara::Timeline {

namespace {

// The bound object, or the object of a bound component.
Engine::GameObject* ObjectOf(Engine::Object* binding) {
    if (auto* object = dynamic_cast<Engine::GameObject*>(binding)) return object;
    if (auto* component = dynamic_cast<Engine::Component*>(binding)) return component->gameObject();
    return nullptr;
}

}  // namespace

std::unique_ptr<Engine::TimelineClipBehaviour> ActivationClip::CreateBehaviour(Engine::TimelineDirector&) {
    auto behaviour = std::make_unique<ActivationBehaviour>();
    behaviour->PostPlayback = PostPlayback;
    return behaviour;
}

void ActivationBehaviour::ProcessFrame(const Engine::ClipFrame&, Engine::Object* binding) {
    auto* object = ObjectOf(binding);
    bound_ = object;
    // Runs each frame, so the object is touched only when it is not active yet.
    if (object && !object->activeSelf()) object->SetActive(true);
}

void ActivationBehaviour::OnBehaviourPause(const Engine::ClipFrame&) {
    if (auto* object = bound_.Get()) object->SetActive(false);
}

void ActivationBehaviour::OnGraphStop(const Engine::ClipFrame&) {
    // Empty if no frame was played or the object is gone; then nothing is changed. LeaveAsIs
    // matches neither test below and keeps the current state.
    auto* object = bound_.Get();
    if (!object) return;
    if (PostPlayback == ActivationPostPlayback::Active) object->SetActive(true);
    if (PostPlayback == ActivationPostPlayback::Inactive) object->SetActive(false);
}

}  // namespace Quintara::Timeline

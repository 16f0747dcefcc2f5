/*
 * Copies the clip's switch into a behaviour that moves the bound director's time forward once per
 * run of the graph.
 */
#include "presentation/timeline/DirectorTrack.h"

#include "engine/anim/TimelineDirector.h"

namespace Quintara::Timeline {

std::unique_ptr<Engine::TimelineClipBehaviour> GotoClip::CreateBehaviour(Engine::TimelineDirector&) {
    auto behaviour = std::make_unique<GotoBehaviour>();
    behaviour->IsActive = IsActive;
    return behaviour;
}

void GotoBehaviour::ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) {
    if (!IsActive || triggered) return;
    auto* director = dynamic_cast<Engine::TimelineDirector*>(binding);
    if (!director) return;
    // Set before SetTime, so that a frame processed during the jump does not start a second one.
    triggered = true;
    // Adds the clip's whole length to the current time: at 1.0 s with a 2 s clip it lands on 3.0
    // s.
    director->SetTime(director->time() + frame.duration);
}

void GotoBehaviour::OnGraphStop(const Engine::ClipFrame&) {
    if (IsActive) triggered = false;
}

}  // namespace Quintara::Timeline

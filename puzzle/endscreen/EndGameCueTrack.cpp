/*
 * Gives each timeline clip's action to a new behaviour, whose `fired` flag, set before the call,
 * stops further play callbacks from repeating it.
 */
#include "puzzle/endscreen/EndGameCueTrack.h"

namespace Quintara::Nonogram {

std::unique_ptr<Engine::TimelineClipBehaviour> EndGameCueClip::CreateBehaviour(Engine::TimelineDirector&) {
    auto behaviour = std::make_unique<EndGameCueBehaviour>();
    behaviour->OnCue = OnCue;
    return behaviour;
}

void EndGameCueBehaviour::OnBehaviourPlay(const Engine::ClipFrame&) {
    if (fired) return;
    fired = true;
    if (OnCue) OnCue();
}

}  // namespace Quintara::Nonogram

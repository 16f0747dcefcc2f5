#pragma once
#include <functional>
#include <memory>

#include "engine/anim/TimelineClipAsset.h"
#include "engine/anim/TimelineTrack.h"

namespace Quintara::Nonogram {

// A step of the end screen's sequence: the clip's action runs once when playback enters the clip
// (a jump over the clip skips it), and again only after the timeline was stopped and replayed.
class EndGameCueTrack : public Engine::TimelineTrack {};

class EndGameCueClip : public Engine::TimelineClipAsset {
public:
    std::function<void()> OnCue;
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelineDirector& director) override;
};

class EndGameCueBehaviour : public Engine::TimelineClipBehaviour {
public:
    std::function<void()> OnCue;
    bool fired = false;
    void OnBehaviourPlay(const Engine::ClipFrame& frame) override;
};

}  // namespace Quintara::Nonogram

#pragma once
#include <memory>

#include "engine/anim/TimelineClipAsset.h"
#include "engine/anim/TimelineTrack.h"

namespace Quintara::Timeline {

// The back key is off while the clip plays: the back-key manager's handling is switched
// directly, beside the counted back-key lock.
class BackKeyLockerTrack : public Engine::TimelineTrack {};

class BackKeyLockerClip : public Engine::TimelineClipAsset {
public:
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelineDirector& director) override;
};

class BackKeyLockerBehaviour : public Engine::TimelineClipBehaviour {
public:
    void OnBehaviourPlay(const Engine::ClipFrame& frame) override;
    void OnBehaviourPause(const Engine::ClipFrame& frame) override;
};

}  // namespace Quintara::Timeline

#pragma once
#include <memory>

#include "engine/anim/TimelineClipAsset.h"
#include "engine/anim/TimelineTrack.h"

namespace Quintara::Timeline {

// Bound to a timeline director: an active GotoClip makes it jump over the rest of the clip.
class DirectorTrack : public Engine::TimelineTrack {};

class GotoClip : public Engine::TimelineClipAsset {
public:
    bool IsActive = false;
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelineDirector& director) override;
};

class GotoBehaviour : public Engine::TimelineClipBehaviour {
public:
    bool IsActive = false;
    bool triggered = false;
    void ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) override;
    void OnGraphStop(const Engine::ClipFrame& frame) override;
};

}  // namespace Quintara::Timeline

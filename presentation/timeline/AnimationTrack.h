#pragma once
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/TimelineClipAsset.h"
#include "engine/anim/TimelineTrack.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
}

namespace Quintara::Timeline {

// Bound to an animator: while a clip plays it poses the animator's object from the clip's
// animation and holds the animator off, so the two do not fight; the animator takes over again
// when the clip ends, from the state its parameters chose.
class AnimationTrack : public Engine::TimelineTrack {};

class AnimationTrackClip : public Engine::TimelineClipAsset {
public:
    Engine::AnimationClip Animation;
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelineDirector& director) override;
};

class AnimationTrackBehaviour : public Engine::TimelineClipBehaviour {
public:
    Engine::AnimationClip Animation;
    void ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) override;
    void OnBehaviourPause(const Engine::ClipFrame& frame) override;
    void OnGraphStop(const Engine::ClipFrame& frame) override;

private:
    void Release();

    Engine::Ref<Engine::Animator> held_;  // the animator held off while the clip plays
};

}  // namespace Quintara::Timeline

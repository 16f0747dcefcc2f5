#pragma once
#include <memory>

#include "engine/anim/TimelineClipAsset.h"
#include "engine/anim/TimelineTrack.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Quintara::Timeline {

// Bound to an object: the object is active while one of the track's clips plays and inactive
// between them; when the timeline stops, each clip leaves it as its PostPlayback says.
class ActivationTrack : public Engine::TimelineTrack {};

enum class ActivationPostPlayback { Active, Inactive, LeaveAsIs };

class ActivationClip : public Engine::TimelineClipAsset {
public:
    ActivationPostPlayback PostPlayback = ActivationPostPlayback::LeaveAsIs;
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelineDirector& director) override;
};

class ActivationBehaviour : public Engine::TimelineClipBehaviour {
public:
    ActivationPostPlayback PostPlayback = ActivationPostPlayback::LeaveAsIs;
    void ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) override;
    void OnBehaviourPause(const Engine::ClipFrame& frame) override;
    void OnGraphStop(const Engine::ClipFrame& frame) override;

private:
    Engine::Ref<Engine::GameObject> bound_;  // the object of the last frame played
};

}  // namespace Quintara::Timeline

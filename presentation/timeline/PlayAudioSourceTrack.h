#pragma once
#include <memory>

#include "engine/anim/TimelineClipAsset.h"
#include "engine/anim/TimelineTrack.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

namespace Quintara::Timeline {

// Plays the bound audio source once from its start when the clip begins; stops it at both ends
// of the timeline.
class PlayAudioSourceTrack : public Engine::TimelineTrack {};

class PlayAudioSourceClip : public Engine::TimelineClipAsset {
public:
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelineDirector& director) override;
};

class PlayAudioSourceBehaviour : public Engine::TimelineClipBehaviour {
public:
    bool hasPlayed = false;
    void OnGraphStart(const Engine::ClipFrame& frame) override;
    void OnGraphStop(const Engine::ClipFrame& frame) override;
    void ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) override;

private:
    void Reset();
    Engine::Ref<Engine::AudioSource> audioSource;  // the source bound when the clip last played
};

}  // namespace Quintara::Timeline

/*
 * Starts the bound audio source on the first processed frame and remembers it, so that the graph
 * callbacks, which get no binding, can stop it.
 */
#include "presentation/timeline/PlayAudioSourceTrack.h"

namespace Quintara::Timeline {

std::unique_ptr<Engine::TimelineClipBehaviour> PlayAudioSourceClip::CreateBehaviour(Engine::TimelineDirector&) {
    return std::make_unique<PlayAudioSourceBehaviour>();
}

void PlayAudioSourceBehaviour::Reset() {
    hasPlayed = false;
    // The source is unset until a frame has played one; until then only the flag is cleared.
    if (audioSource && audioSource->isPlaying()) audioSource->Stop();
}

void PlayAudioSourceBehaviour::OnGraphStart(const Engine::ClipFrame&) { Reset(); }

void PlayAudioSourceBehaviour::OnGraphStop(const Engine::ClipFrame&) { Reset(); }

void PlayAudioSourceBehaviour::ProcessFrame(const Engine::ClipFrame&, Engine::Object* binding) {
    if (hasPlayed) return;
    auto* source = dynamic_cast<Engine::AudioSource*>(binding);
    // hasPlayed stays false here, so the next frame tries again.
    if (!source) return;
    audioSource = Engine::Ref<Engine::AudioSource>(source);
    source->Play();  // from its start
    hasPlayed = true;
}

}  // namespace Quintara::Timeline

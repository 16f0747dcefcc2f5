/*
 * Drives one audio source and mirrors its state into the attached handle. Each operation acts on
 * the source, updates the state, then notifies the handle's callback before the player's own.
 */
#include "presentation/audio/KVAudioPlayer.h"

#include "engine/audio/AudioSource.h"
#include "presentation/audio/KVAudioHandle.h"

namespace Quintara::Audio {

void KVAudioPlayer::SetState(AudioState state) {
    state_ = state;
    if (handle) handle->SetState(state);
}

// The state is set before the callbacks, because OnSoundStop may return the player to a pool that
// expects it stopped.
void KVAudioPlayer::Stop() {
    if (audioSource) audioSource->Stop();
    SetState(AudioState::Stopped);
    // Copies: either callback may clear or replace what this player holds.
    auto stopped = handle;
    auto onStop = stopped ? stopped->OnStop : nullptr;
    auto onSoundStop = OnSoundStop;
    if (onStop) onStop();
    if (onSoundStop) onSoundStop();
}

void KVAudioPlayer::Pause() {
    if (audioSource) audioSource->Pause();
    SetState(AudioState::Paused);
    auto current = handle;
    if (current && current->OnPause) current->OnPause();
    if (OnSoundPause) OnSoundPause();
}

void KVAudioPlayer::Resume() {
    if (audioSource) audioSource->UnPause();
    SetState(AudioState::Playing);
    auto current = handle;
    if (current && current->OnResume) current->OnResume();
    if (OnSoundResume) OnSoundResume();
}

// Detects the natural end of a clip; a paused source is silent too and must not count as finished.
void KVAudioPlayer::Update() {
    if (state_ == AudioState::Playing && audioSource && !audioSource->isPlaying() && !audioSource->isPaused()) Stop();
}

}  // namespace Quintara::Audio

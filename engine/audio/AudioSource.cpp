/*
 * Turns a component's clip, volume, pitch and mixer group into a voice on the current system's
 * device. The source has a voice while system_ is set: Play sets system_ and voice_ together, and
 * Stop or DetachFromSystem clears both. Pausing, volume changes and state queries go through that
 * pair, so they do nothing or answer false without it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"

namespace Engine {

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves its sound running.
    if (clip != clip_) Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // std::clamp would pass NaN through, so it is tested first.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    output_ = std::move(group);
    ApplyVolume();
}

float AudioSource::EffectiveVolume() const { return output_ ? volume_ * output_->Gain() : volume_; }

void AudioSource::Play() {
    Stop();
    AudioSystem* system = AudioSystem::Current();
    if (!clip_ || !system) {
        Debug::LogWarning(clip_ ? "AudioSource: no audio system to play " + clip_->name()
                                : std::string("AudioSource: Play without a clip"));
        return;
    }
    // Group gain can lift the product over 1, beyond the device's 0..1 range, hence the cap.
    voice_ = system->device().Play(*clip_, loop_, pitch_, std::min(1.0f, EffectiveVolume()));
    if (voice_ == 0) return;
    system_ = system;
    system_->Register(*this);
}

void AudioSource::Stop() {
    if (!system_) return;
    system_->device().Stop(voice_);
    system_->Unregister(*this);
    system_ = nullptr;
    voice_ = 0;
}

void AudioSource::Pause() {
    if (system_) system_->device().Pause(voice_);
}

void AudioSource::UnPause() {
    if (system_) system_->device().Resume(voice_);
}

bool AudioSource::isPlaying() const { return system_ && system_->device().IsPlaying(voice_); }

bool AudioSource::isPaused() const { return system_ && system_->device().IsPaused(voice_); }

void AudioSource::ApplyVolume() {
    if (system_) system_->device().SetVolume(voice_, std::min(1.0f, EffectiveVolume()));
}

// Runs while Update walks the system's source list, so it must not call Unregister, which erases
// from that list.
void AudioSource::DetachFromSystem() {
    system_ = nullptr;
    voice_ = 0;
}

}  // namespace Engine

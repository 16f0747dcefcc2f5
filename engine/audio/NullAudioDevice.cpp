/*
 * Keeps voices as records in a map and moves them only when Advance is called. Ended and stopped
 * voices are erased, so state queries need just a lookup and the paused flag, and calls with a
 * stale id change nothing.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Engine {

IAudioDevice::VoiceId NullAudioDevice::Play(const AudioClip& clip, bool loop, float pitch, float volume) {
    const VoiceId id = next_++;
    voices_[id] = Voice{clip.length(), 0.0, loop, false, pitch, volume};
    return id;
}

void NullAudioDevice::Stop(VoiceId voice) { voices_.erase(voice); }

void NullAudioDevice::Pause(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
}

void NullAudioDevice::Resume(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

void NullAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && !v->paused;
}

bool NullAudioDevice::IsPaused(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->paused;
}

void NullAudioDevice::Advance(double seconds) {
    if (seconds <= 0) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // Position is in clip seconds: 0.5 s at pitch 2 moves it by 1 s.
        if (!v.paused) v.position += seconds * v.pitch;
        if (v.loop) {
            // Keeps the overshoot: 2.5 s into a 2 s loop becomes 0.5 s. A zero length would make
            // fmod give NaN.
            if (v.length > 0) v.position = std::fmod(v.position, v.length);
        } else if (v.position >= v.length) {
            it = voices_.erase(it);
            continue;
        }
        ++it;
    }
}

const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace Engine

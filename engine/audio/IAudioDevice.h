#pragma once
#include <cstdint>

namespace Engine {

class AudioClip;

// Where sources sound. A voice is one play of a clip; its id is never reused, so a stale id
// simply finds nothing. Everything is called on the main thread.
class IAudioDevice {
public:
    using VoiceId = std::uint64_t;  // 0: no voice

    virtual ~IAudioDevice() = default;

    // Starts a clip; 0 when it cannot be played (logged). `volume` is linear 0..1, `pitch`
    // a speed factor fixed for the whole play.
    virtual VoiceId Play(const AudioClip& clip, bool loop, float pitch, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // True while the voice sounds: started, not paused, not ended and not stopped.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // True while the voice exists and is paused.
    virtual bool IsPaused(VoiceId voice) const = 0;
    // Whether pitch other than 1 is honoured.
    virtual bool SupportsPitch() const = 0;
    // Real time passed (seconds); devices that keep no time of their own ignore it.
    virtual void Advance(double seconds) = 0;
};

}  // namespace Engine

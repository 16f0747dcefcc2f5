#pragma once
#include <map>

#include "engine/audio/IAudioDevice.h"

namespace Engine {

// A device that makes no sound: voices advance on the caller's clock (Advance), so tests can
// check playing, ending, looping, pitch and volumes frame by frame.
class NullAudioDevice : public IAudioDevice {
public:
    struct Voice {
        double length = 0;    // seconds of the clip
        double position = 0;  // seconds into the clip
        bool loop = false;
        bool paused = false;
        float pitch = 1;
        float volume = 1;
    };

    VoiceId Play(const AudioClip& clip, bool loop, float pitch, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    bool SupportsPitch() const override { return true; }
    void Advance(double seconds) override;

    // The voice, or null once it ended or was stopped.
    const Voice* Find(VoiceId voice) const;
    int VoiceCount() const { return int(voices_.size()); }

private:
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace Engine

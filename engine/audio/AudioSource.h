#pragma once
#include <memory>

#include "engine/audio/IAudioDevice.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioClip;
class AudioMixerGroup;
class AudioSystem;

// Plays one clip at a time on the current audio system's device, through an optional mixer
// group whose gain (with its parents') multiplies the source's volume. State is polled on the
// main thread: isPlaying turns false once a non-looping clip has ended. Destroying the
// source (with its object) stops its sound.
class AudioSource : public Component {
public:
    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 3.0f;

    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip stops what plays.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return loop_; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    // Clamped to 0..1; applies at once.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // Clamped to 0.05..3 (non-finite: 1); takes effect at the next Play.
    void SetPitch(float pitch);
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return output_; }
    // Null routes straight to the output; applies at once.
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

    // Plays the clip from its start (restarting it when it plays). Without a clip or an audio
    // system: a warning and nothing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const;
    // volume × the group gain: what the device is given.
    float EffectiveVolume() const;

    // The audio system applies mixer changes through this, and forgets sources that end.
    void ApplyVolume();
    void DetachFromSystem();

private:
    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> output_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    AudioSystem* system_ = nullptr;
    IAudioDevice::VoiceId voice_ = 0;
};

}  // namespace Engine

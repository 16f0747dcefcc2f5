#pragma once
#include <memory>
#include <vector>

#include "engine/audio/IAudioDevice.h"

namespace Engine {

class AudioMixer;
class AudioSource;
class Runtime;

// Owns the audio device and keeps sources and mixers current: each Update advances the
// device, moves mixer transitions on (by scaled or unscaled time, as each mixer's update mode
// says) and gives every sounding source its present volume. One exists at a time
// (AudioSystem::Current()); sources play on it.
class AudioSystem {
public:
    explicit AudioSystem(std::unique_ptr<IAudioDevice> device);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();

    IAudioDevice& device() { return *device_; }

    // Mixers whose transitions Update moves on (asking the frame loop for the next frame while
    // one runs); held weakly, forgotten when they end.
    void AddMixer(const std::shared_ptr<AudioMixer>& mixer);
    void Update(double deltaTime, double unscaledDeltaTime);

    // Runs Update in every frame of the loop (poll phase) with the frame's time.
    void AttachTo(Runtime& runtime);
    void Detach();

    int SourceCount() const { return int(sources_.size()); }

    // Used by AudioSource while it has a voice.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

private:
    std::unique_ptr<IAudioDevice> device_;
    std::vector<std::weak_ptr<AudioMixer>> mixers_;
    std::vector<AudioSource*> sources_;
    Runtime* runtime_ = nullptr;
    int hook_ = 0;
};

}  // namespace Engine

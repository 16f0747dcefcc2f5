#pragma once
#include <functional>
#include <future>
#include <map>
#include <memory>

#include "engine/audio/IAudioDevice.h"
#include "engine/audio/NullAudioDevice.h"

namespace Engine {

class AudioClip;

// The output, opened on a worker thread so that the start never waits for it (with no sound
// server answering, opening the default output takes up to a few hundred milliseconds). Until
// the device arrives, and for good when it cannot be opened, voices play silently on the clock,
// as on a NullAudioDevice. Advance (on the main thread, every frame) takes the device in when its
// open is done: the looping voices still playing or paused then (the music) move to it and sound
// from their start, with their volume and pause; a one-shot asked for before plays silently to
// its end, as a sound heard late would be worse than none. Voice ids stay the same throughout.
class DeferredAudioDevice : public IAudioDevice {
public:
    using Opener = std::function<std::unique_ptr<IAudioDevice>()>;

    // Starts `open` on a worker thread; a null result means no output: the game plays silently.
    explicit DeferredAudioDevice(Opener open);
    // Waits for an open still running, then closes the device.
    ~DeferredAudioDevice() override;
    DeferredAudioDevice(const DeferredAudioDevice&) = delete;
    DeferredAudioDevice& operator=(const DeferredAudioDevice&) = delete;

    VoiceId Play(const AudioClip& clip, bool loop, float pitch, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    bool SupportsPitch() const override { return true; }
    void Advance(double seconds) override;

    // True once the open ended (with a device or without one).
    bool Settled() const { return !opening_.valid(); }
    // The opened device; null before it arrived and when there is none.
    IAudioDevice* Device() const { return device_.get(); }
    // Waits for the open and takes its device in, as Advance does once it is done.
    void WaitForDevice();

private:
    struct Voice {
        IAudioDevice* on = nullptr;  // silent_ or device_
        VoiceId inner = 0;
        std::weak_ptr<const AudioClip> clip;
        bool loop = false;
        float pitch = 1;
        float volume = 1;
        bool paused = false;
    };
    void TakeDevice();
    const Voice* Find(VoiceId voice) const;

    std::future<std::unique_ptr<IAudioDevice>> opening_;
    std::unique_ptr<IAudioDevice> device_;
    NullAudioDevice silent_;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace Engine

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
//
// An open output keeps its audio thread waking many times a second even when it plays only
// silence, so once nothing has been audible for kQuietSeconds (no voice playing, or only voices at
// volume 0, such as music the player turned off) the output closes, on a worker, and its voices go
// on silently. The first voice that becomes audible again (a play, a resume or a volume above 0)
// opens it again on a worker; meanwhile the voices wait, their clocks held, and on its arrival all
// of them (one-shots too) move to it from their start: a sound asked for then is heard, late by
// the opening.
class DeferredAudioDevice : public IAudioDevice {
public:
    using Opener = std::function<std::unique_ptr<IAudioDevice>()>;
    // How long nothing is audible before the output closes (seconds of Advance).
    static constexpr double kQuietSeconds = 5.0;

    // Starts `open` on a worker thread; a null result means no output: the game plays silently.
    // `open` runs again for every reopening, never while a close runs.
    explicit DeferredAudioDevice(Opener open);
    // Waits for an open or a close still running, then closes the device.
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

    // True while no open is under way (the first one, or a reopening).
    bool Settled() const { return !opening_.valid(); }
    // The opened device; null before it arrived, while closed for quiet and when there is none.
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
    void StartOpen();
    void TakeDevice();
    // Moves the voices to silent_ and closes the output on a worker; false when a voice cannot move.
    bool CloseOutput();
    // Opens the output again when it was closed for quiet.
    void Reopen();
    bool Live(const Voice& voice) const { return voice.on->IsPlaying(voice.inner) || voice.on->IsPaused(voice.inner); }
    const Voice* Find(VoiceId voice) const;

    Opener open_;
    std::future<std::unique_ptr<IAudioDevice>> opening_;
    bool reopening_ = false;            // the open under way follows a close: the silent voices wait for it
    std::shared_future<void> closing_;  // a closed output being let go of on a worker
    bool opened_ = false;               // an output arrived once
    bool failed_ = false;               // an open found no output: silent for good
    double quiet_ = 0;                  // seconds the open output had nothing audible
    std::unique_ptr<IAudioDevice> device_;
    NullAudioDevice silent_;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace Engine

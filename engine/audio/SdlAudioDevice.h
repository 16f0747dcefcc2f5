#pragma once
#include <memory>
#include <vector>

#include "engine/audio/IAudioDevice.h"

struct Mix_Chunk;

namespace Engine {

struct SdlMixer;

// The real output over SDL_mixer: one mixer channel per voice, grown on demand. Clips are
// decoded to the output format on first play; a pitch other than 1 plays a resampled copy.
// Only one can be open at a time, since SDL_mixer is process-wide.
class SdlAudioDevice : public IAudioDevice {
public:
    // Opens the default output (SDL_AUDIODRIVER chooses the driver); null, logged, on failure.
    // The first call loads SDL_mixer (SdlMixer::Load); a run that never calls it goes without.
    static std::unique_ptr<SdlAudioDevice> Open(int frequency = 48000, int channels = 2, int chunkSize = 1024);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    VoiceId Play(const AudioClip& clip, bool loop, float pitch, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    bool SupportsPitch() const override;
    void Advance(double) override {}

    int frequency() const { return frequency_; }
    int outputChannels() const { return channels_; }

private:
    explicit SdlAudioDevice(const SdlMixer& mix) : mix_(mix) {}
    struct Channel {
        VoiceId voice = 0;
        std::shared_ptr<Mix_Chunk> chunk;  // kept alive while the channel may read it
    };
    std::shared_ptr<Mix_Chunk> Decode(const AudioClip& clip);
    std::shared_ptr<Mix_Chunk> Resample(const Mix_Chunk& source, float pitch) const;
    int FindChannel(VoiceId voice) const;
    int FreeChannel();

    const SdlMixer& mix_;  // kept for the process by SdlMixer::Load
    std::uint64_t serial_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    std::uint16_t format_ = 0;
    std::vector<Channel> mixChannels_;
    VoiceId next_ = 1;
};

}  // namespace Engine

#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/IAudioDevice.h"

namespace Engine {

// The real output: SDL's audio device, fed by a mixer of our own on SDL's audio thread. Clips are
// decoded once to the output's rate and layout (16-bit samples) and kept in the clip's device
// cache; each voice reads its clip from there, with its own volume, loop and pause. A long clip
// whose file already holds samples in the output's format (the music) is read from its file as it
// plays instead, so it is never held whole. A pitch other than 1 plays a resampled copy. One
// device is open at a time.
class SdlAudioDevice : public IAudioDevice {
public:
    // Opens the default output (SDL_AUDIODRIVER chooses the driver); null, logged, on failure.
    // The output may take another rate or layout than asked for; frequency() and
    // outputChannels() say which.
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
    bool SupportsPitch() const override { return true; }
    void Advance(double) override {}

    int frequency() const { return frequency_; }
    int outputChannels() const { return channels_; }

    // Called on the audio thread with every buffer as it goes out (16-bit samples, `length` in
    // bytes), for measuring what really sounds; null removes it.
    using OutputTap = void (*)(void* user, std::uint8_t* stream, int length);
    void SetOutputTap(OutputTap tap, void* user);

    // A clip's samples at the output's rate and layout, interleaved, outputChannels() per frame, in
    // the buffer the decoder or the conversion made (no copy), freed by `release`.
    struct Samples {
        std::int16_t* data = nullptr;
        std::size_t size = 0;
        void (*release)(void*) = nullptr;
        Samples() = default;
        Samples(const Samples&) = delete;
        Samples& operator=(const Samples&) = delete;
        ~Samples() {
            if (data) release(data);
        }
    };

private:
    SdlAudioDevice() = default;
    // Clips at least this long are read from their file as they play, when they can be.
    static constexpr double kStreamedSeconds = 2.0;
    // The read buffer of a streamed voice (bytes).
    static constexpr std::size_t kStreamBuffer = 32 * 1024;

    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const Samples> samples;  // null while read from `file`
        std::unique_ptr<char[]> fileBuffer;      // the file's read buffer, let go of after the file
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, &std::fclose};
        std::uintmax_t fileOffset = 0;  // of the first sample
        std::size_t fileSamples = 0;
        std::size_t position = 0;  // the next sample to mix
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
        bool ended = false;
        bool reseek = false;  // a file voice's next read starts at `position`, not where the file is
    };
    static void Callback(void* self, std::uint8_t* stream, int length);
    // Opens a voice on the clip's file when it is long and in the output's format.
    bool OpenStream(const AudioClip& clip, Voice& voice) const;
    // The samples a voice plays in all: its clip's, or its file's (fewer once a read fell short).
    static std::size_t Length(const Voice& voice) { return voice.samples ? voice.samples->size : voice.fileSamples; }
    // The next `count` samples of a voice, from its samples or its file; fewer at its end.
    std::size_t Next(Voice& voice, std::size_t count, const std::int16_t*& from);
    // Moves a voice that sounds at volume 0 on by `count` samples without reading them.
    static void Skip(Voice& voice, std::size_t count);
    // Sums the voices that sound into `out`; silence, and no summing, when none does.
    void Mix(std::int16_t* out, std::size_t count);
    void MixChunk(std::int16_t* out, std::size_t count);
    std::shared_ptr<const Samples> Decode(const AudioClip& clip);
    std::shared_ptr<const Samples> Resample(const Samples& source, float pitch) const;
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    std::uint32_t device_ = 0;
    std::uint64_t serial_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    VoiceId next_ = 1;
    // The voices and the tap, shared with the audio thread under the lock.
    mutable std::mutex lock_;
    std::vector<Voice> voices_;
    std::vector<float> mix_;              // the audio thread's sum, one buffer long, kept between buffers
    std::vector<std::int16_t> fileRead_;  // the audio thread's read of a file voice
    OutputTap tap_ = nullptr;
    void* tapUser_ = nullptr;
};

}  // namespace Engine

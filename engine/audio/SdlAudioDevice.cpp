#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlMixer.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

std::atomic<bool> deviceOpen{false};
std::atomic<std::uint64_t> nextSerial{1};

// The chunk, freed by the mixer when its last user lets go (the library stays loaded for that).
std::shared_ptr<Mix_Chunk> Owned(const SdlMixer& mix, Mix_Chunk* chunk) {
    return std::shared_ptr<Mix_Chunk>(chunk, [release = mix.FreeChunk](Mix_Chunk* c) { release(c); });
}

int ToMixVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int frequency, int channels, int chunkSize) {
    const SdlMixer* mixer = SdlMixer::Load();
    if (!mixer) return nullptr;
    const SdlMixer& mix = *mixer;
    if (deviceOpen.exchange(true)) {
        Debug::LogError("SdlAudioDevice: an audio device is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogError(std::string("SdlAudioDevice: cannot start SDL audio: ") + SDL_GetError());
        deviceOpen = false;
        return nullptr;
    }
    mix.Init(MIX_INIT_OGG);
    // The output format is fixed (16-bit) so that resampling for pitch knows the sample layout.
    if (mix.OpenAudioDevice(frequency, AUDIO_S16SYS, channels, chunkSize, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        Debug::LogError(std::string("SdlAudioDevice: cannot open the audio output: ") + Mix_GetError());
        mix.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mix));
    mix.QuerySpec(&device->frequency_, &device->format_, &device->channels_);
    device->serial_ = nextSerial++;
    device->mixChannels_.resize(std::size_t(mix.AllocateChannels(16)));
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    mix_.HaltChannel(-1);
    mixChannels_.clear();
    mix_.CloseAudio();
    mix_.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

std::shared_ptr<Mix_Chunk> SdlAudioDevice::Decode(const AudioClip& clip) {
    auto& cache = clip.deviceCache();
    if (cache.owner == serial_ && cache.data) return std::static_pointer_cast<Mix_Chunk>(cache.data);
    const auto bytes = clip.BytesForDecode();
    SDL_RWops* rw = bytes->empty() ? nullptr : SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    Mix_Chunk* raw = rw ? mix_.LoadWAV_RW(rw, 1) : nullptr;
    if (!raw) {
        Debug::LogError("SdlAudioDevice: cannot decode " + clip.name() + ": " + Mix_GetError());
        return nullptr;
    }
    // The mixer converts in a buffer sized for any conversion, many times the clip's converted
    // length, and keeps it: a few seconds of music held megabytes it never used.
    if (raw->allocated && raw->alen > 0)
        if (void* fitted = SDL_realloc(raw->abuf, raw->alen)) raw->abuf = static_cast<Uint8*>(fitted);
    std::shared_ptr<Mix_Chunk> chunk = Owned(mix_, raw);
    cache.owner = serial_;
    cache.data = chunk;
    return chunk;
}

bool SdlAudioDevice::SupportsPitch() const { return format_ == AUDIO_S16SYS; }

// A copy played `pitch` times faster, by linear interpolation between neighbouring frames.
std::shared_ptr<Mix_Chunk> SdlAudioDevice::Resample(const Mix_Chunk& source, float pitch) const {
    const std::size_t frameSamples = std::size_t(channels_);
    const std::size_t inFrames = source.alen / (sizeof(Sint16) * frameSamples);
    const std::size_t outFrames = std::max<std::size_t>(1, std::size_t(double(inFrames) / pitch));
    auto* out = static_cast<Sint16*>(SDL_malloc(outFrames * frameSamples * sizeof(Sint16)));
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!out || !chunk) {
        SDL_free(out);
        SDL_free(chunk);
        return nullptr;
    }
    const auto* in = reinterpret_cast<const Sint16*>(source.abuf);
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double at = double(f) * pitch;
        const std::size_t i0 = std::min(inFrames - 1, std::size_t(at));
        const std::size_t i1 = std::min(inFrames - 1, i0 + 1);
        const double t = at - double(i0);
        for (std::size_t c = 0; c < frameSamples; ++c) {
            const double a = in[i0 * frameSamples + c];
            const double b = in[i1 * frameSamples + c];
            out[f * frameSamples + c] = Sint16(std::lround(a + (b - a) * std::min(1.0, t)));
        }
    }
    chunk->allocated = 1;  // Mix_FreeChunk releases both with SDL_free
    chunk->abuf = reinterpret_cast<Uint8*>(out);
    chunk->alen = Uint32(outFrames * frameSamples * sizeof(Sint16));
    chunk->volume = MIX_MAX_VOLUME;
    return Owned(mix_, chunk);
}

int SdlAudioDevice::FindChannel(VoiceId voice) const {
    if (voice == 0) return -1;
    for (std::size_t i = 0; i < mixChannels_.size(); ++i)
        if (mixChannels_[i].voice == voice) return int(i);
    return -1;
}

int SdlAudioDevice::FreeChannel() {
    for (std::size_t i = 0; i < mixChannels_.size(); ++i) {
        Channel& c = mixChannels_[i];
        if (c.voice == 0 || !mix_.Playing(int(i))) {
            mix_.HaltChannel(int(i));
            c = Channel{};
            return int(i);
        }
    }
    const std::size_t old = mixChannels_.size();
    mixChannels_.resize(std::size_t(mix_.AllocateChannels(int(old * 2))));
    return mixChannels_.size() > old ? int(old) : -1;
}

IAudioDevice::VoiceId SdlAudioDevice::Play(const AudioClip& clip, bool loop, float pitch, float volume) {
    std::shared_ptr<Mix_Chunk> chunk = Decode(clip);
    if (!chunk || chunk->alen == 0) return 0;
    const std::size_t frames = chunk->alen / (sizeof(Sint16) * std::size_t(std::max(1, channels_)));
    if (std::fabs(pitch - 1.0f) > 0.001f && SupportsPitch() && pitch > 0 && frames >= 2) {
        chunk = Resample(*chunk, pitch);
        if (!chunk) return 0;
    }
    const int channel = FreeChannel();
    if (channel < 0) {
        Debug::LogError("SdlAudioDevice: no mixer channel for " + clip.name());
        return 0;
    }
    mix_.Volume(channel, ToMixVolume(volume));
    if (mix_.PlayChannel(channel, chunk.get(), loop ? -1 : 0) < 0) {
        Debug::LogError("SdlAudioDevice: cannot play " + clip.name() + ": " + Mix_GetError());
        return 0;
    }
    const VoiceId id = next_++;
    mixChannels_[std::size_t(channel)] = Channel{id, std::move(chunk)};
    return id;
}

void SdlAudioDevice::Stop(VoiceId voice) {
    const int channel = FindChannel(voice);
    if (channel < 0) return;
    mix_.HaltChannel(channel);
    mixChannels_[std::size_t(channel)] = Channel{};
}

void SdlAudioDevice::Pause(VoiceId voice) {
    if (const int channel = FindChannel(voice); channel >= 0) mix_.Pause(channel);
}

void SdlAudioDevice::Resume(VoiceId voice) {
    if (const int channel = FindChannel(voice); channel >= 0) mix_.Resume(channel);
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (const int channel = FindChannel(voice); channel >= 0) mix_.Volume(channel, ToMixVolume(volume));
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
    const int channel = FindChannel(voice);
    return channel >= 0 && mix_.Playing(channel) && !mix_.Paused(channel);
}

bool SdlAudioDevice::IsPaused(VoiceId voice) const {
    const int channel = FindChannel(voice);
    return channel >= 0 && mix_.Playing(channel) && mix_.Paused(channel);
}

}  // namespace Engine

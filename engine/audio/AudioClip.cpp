#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/Log.h"

namespace Engine {
namespace {

struct Header {
    AudioClip::Format format;
    int frequency;
    int channels;
    std::int64_t samples;
};

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::optional<Header> ReadWav(const std::vector<std::uint8_t>& bytes, std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        error = SDL_GetError();
        return std::nullopt;
    }
    SDL_FreeWAV(buffer);
    const int frameBytes = int(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (spec.freq <= 0 || frameBytes <= 0) {
        error = "bad WAV format";
        return std::nullopt;
    }
    return Header{AudioClip::Format::Wav, spec.freq, spec.channels, std::int64_t(length / Uint32(frameBytes))};
}

// Ogg Vorbis: the rate and channels come from the identification header in the first page;
// the length is the granule position (the last sample's number) of the last page.
std::optional<Header> ReadOgg(const std::vector<std::uint8_t>& bytes, std::string& error) {
    const std::size_t n = bytes.size();
    const std::uint8_t* b = bytes.data();
    auto fail = [&](const char* why) {
        error = why;
        return std::optional<Header>{};
    };
    if (n < 27 + 1) return fail("truncated Ogg stream");
    const std::size_t segments = b[26];
    const std::size_t body = 27 + segments;
    if (body + 30 > n) return fail("truncated Ogg stream");
    const std::uint8_t* id = b + body;
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return fail("not an Ogg Vorbis stream");
    const int channels = id[11];
    const int frequency = int(ReadLe32(id + 12));
    if (channels <= 0 || frequency <= 0) return fail("bad Vorbis header");

    std::int64_t granule = -1;
    for (std::size_t at = n >= 27 ? n - 27 : 0;; --at) {
        if (std::memcmp(b + at, "OggS", 4) == 0) {
            std::uint64_t g = 0;
            for (int i = 7; i >= 0; --i) g = (g << 8) | b[at + 6 + std::size_t(i)];
            if (g != ~std::uint64_t(0)) {
                granule = std::int64_t(g);
                break;
            }
        }
        if (at == 0) break;
    }
    if (granule < 0) return fail("Ogg stream without a final page");
    return Header{AudioClip::Format::OggVorbis, frequency, channels, granule};
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("AudioClip: cannot open " + path.string());
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadFromMemory(path.stem().string(), std::move(bytes));
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::string name, std::vector<std::uint8_t> bytes) {
    std::string error;
    std::optional<Header> header;
    if (bytes.size() > std::size_t(INT32_MAX))
        error = "too large";
    else if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
             std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        header = ReadWav(bytes, error);
    else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        header = ReadOgg(bytes, error);
    else
        error = "neither WAV nor Ogg Vorbis";
    if (!header) {
        Debug::LogError("AudioClip: cannot load " + name + ": " + error);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->format_ = header->format;
    clip->frequency_ = header->frequency;
    clip->channels_ = header->channels;
    clip->samples_ = header->samples;
    clip->bytes_ = std::move(bytes);
    return clip;
}

}  // namespace Engine

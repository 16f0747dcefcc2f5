#pragma once
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace AudioTest {

// A 16-bit PCM WAV of a constant-amplitude square wave (every sample is ±amplitude), so the
// mixed output's peak is easy to predict.
inline std::vector<std::uint8_t> SquareWav(double seconds, int rate = 48000, int channels = 1, int amplitude = 16000) {
    const std::uint32_t frames = std::uint32_t(std::lround(seconds * rate));
    const std::uint32_t data = frames * std::uint32_t(channels) * 2;
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(std::uint32_t(channels), 2);
    put(std::uint32_t(rate), 4);
    put(std::uint32_t(rate * channels * 2), 4);
    put(std::uint32_t(channels * 2), 2);
    put(16, 2);
    tag("data");
    put(data, 4);
    for (std::uint32_t f = 0; f < frames; ++f) {
        const int v = (f / 24) % 2 ? amplitude : -amplitude;
        for (int c = 0; c < channels; ++c) put(std::uint16_t(std::int16_t(v)), 2);
    }
    return out;
}

// SquareWav written to `file`, its folder made if missing.
inline void WriteSquareWav(const std::filesystem::path& file, double seconds, int rate = 48000, int channels = 1) {
    std::filesystem::create_directories(file.parent_path());
    const auto bytes = SquareWav(seconds, rate, channels);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The clip of a SquareWav written to `file`, read as the game reads its sound files.
inline std::shared_ptr<Engine::AudioClip> SquareFileClip(const std::filesystem::path& file, double seconds,
                                                         int rate = 48000, int channels = 1) {
    WriteSquareWav(file, seconds, rate, channels);
    return Engine::AudioClip::LoadFromFile(file);
}

inline std::shared_ptr<Engine::AudioClip> SquareClip(double seconds, std::string name = "square") {
    return Engine::AudioClip::LoadFromMemory(std::move(name), SquareWav(seconds));
}

}  // namespace AudioTest

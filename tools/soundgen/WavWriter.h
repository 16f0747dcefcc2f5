#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace Quintara::Tools {

// Writes 16-bit PCM WAV files (mono or interleaved channels); samples are clamped to -1..1.
class WavWriter {
public:
    static std::vector<std::uint8_t> Encode(const std::vector<float>& samples, int rate, int channels);
    // False when the file cannot be written.
    static bool Write(const std::filesystem::path& path, const std::vector<float>& samples, int rate, int channels);
};

}  // namespace Quintara::Tools

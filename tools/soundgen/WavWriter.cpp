/*
 * Builds a complete WAV file in memory and writes it in one go. Encode emits the 44-byte header
 * and then the samples through the two Put helpers, and Write stores those bytes unchanged.
 */
#include "tools/soundgen/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>

namespace Quintara::Tools {
namespace {

// Lowest byte first, as WAV requires on any machine: 44100 in 4 bytes becomes 44 AC 00 00 in hex.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

void Put(std::vector<std::uint8_t>& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }

}  // namespace

std::vector<std::uint8_t> WavWriter::Encode(const std::vector<float>& samples, int rate, int channels) {
    // The sample count covers all channels together, so channels does not enter here.
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    Put(out, "RIFF");
    // The RIFF size leaves out its own 8 bytes of tag and length, hence 36 rather than 44.
    Put(out, 36 + dataBytes, 4);
    Put(out, "WAVE");
    Put(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, std::uint32_t(channels), 2);
    Put(out, std::uint32_t(rate), 4);
    Put(out, std::uint32_t(rate * channels * 2), 4);
    Put(out, std::uint32_t(channels * 2), 2);
    Put(out, 16, 2);
    Put(out, "data");
    Put(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping comes first because values beyond 1 would not fit 16 bits. Scaling by 32767 is
        // symmetric, so -1 gives -32767.
        const auto v = std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put(out, std::uint16_t(v), 2);
    }
    return out;
}

bool WavWriter::Write(const std::filesystem::path& path, const std::vector<float>& samples, int rate, int channels) {
    const auto bytes = Encode(samples, rate, channels);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Also false when the open failed, since the write then does nothing.
    return bool(out);
}

}  // namespace Quintara::Tools

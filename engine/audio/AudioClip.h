#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A sound in its encoded form (WAV or Ogg Vorbis) with the facts read from its header.
// Devices decode it on first play and keep the decoded form in the clip's device cache.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    enum class Format { Wav, OggVorbis };

    // The clip of a file, named after the file's stem; null (logged) when the file cannot be
    // read or is not a WAV or Ogg Vorbis stream. Of a plain PCM WAV file only the header is read
    // here: the samples are read on the first call of bytes(), so the clips a game lists but
    // does not play hold no memory.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::filesystem::path& path);
    // The same from bytes in memory.
    static std::shared_ptr<AudioClip> LoadFromMemory(std::string name, std::vector<std::uint8_t> bytes);

    const std::string& name() const { return name_; }
    Format format() const { return format_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    std::int64_t samples() const { return samples_; }  // frames per channel
    double length() const { return frequency_ > 0 ? double(samples_) / frequency_ : 0.0; }
    // The file's bytes; empty (logged) when a file read late is gone or no longer the same.
    // A clip read late keeps them from the first call on.
    const std::vector<std::uint8_t>& bytes() const;
    // The bytes for a decode that keeps its own form (a device's): those the clip holds, or of a
    // clip read late whose bytes nobody asked for yet, a fresh read of its file that the clip does
    // not keep, so a played clip holds its samples once, decoded. Empty (logged) as for bytes().
    std::shared_ptr<const std::vector<std::uint8_t>> BytesForDecode() const;

    // Where a file clip of plain 16-bit little-endian PCM samples has them, for a device that reads
    // a long clip from its file as it plays rather than holding all of it; null for other clips.
    struct PcmFile {
        const std::filesystem::path& path;
        std::uintmax_t offset = 0;  // of the first sample
        std::uintmax_t bytes = 0;   // of whole frames
    };
    std::optional<PcmFile> pcmFile() const {
        if (pcmBytes_ == 0) return std::nullopt;
        return PcmFile{lateFile_, pcmOffset_, pcmBytes_};
    }

    // A device's decoded form of this clip; `owner` tells whose it is, so a device opened later
    // (perhaps with another output format) decodes again.
    struct DeviceCache {
        std::uint64_t owner = 0;
        std::shared_ptr<void> data;
    };
    DeviceCache& deviceCache() const { return cache_; }

private:
    AudioClip() = default;
    std::string name_;
    Format format_ = Format::Wav;
    int frequency_ = 0;
    int channels_ = 0;
    std::int64_t samples_ = 0;
    // Reads the late file: its bytes, or empty (logged) when it is gone or changed.
    std::vector<std::uint8_t> ReadLateFile() const;

    mutable std::mutex bytesMutex_;
    mutable std::shared_ptr<const std::vector<std::uint8_t>> bytes_;  // null while still to be read
    std::filesystem::path lateFile_;  // of a clip whose bytes are read when first needed
    std::uintmax_t lateSize_ = 0;
    std::uintmax_t pcmOffset_ = 0;  // of a late file's 16-bit samples, when they are that
    std::uintmax_t pcmBytes_ = 0;
    mutable DeviceCache cache_;
};

}  // namespace Engine

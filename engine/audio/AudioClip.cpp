/*
 * Builds AudioClip objects from WAV and Ogg Vorbis data and hands out their encoded bytes.
 * LoadFromFile first tries to learn the format of a plain PCM WAV from its first 512 bytes and
 * then keeps just the path and size; other files are read whole and go to LoadFromMemory, which
 * picks a parser by the leading signature. A header-only clip has a null bytes_ until bytes()
 * reads and keeps the file, while BytesForDecode() reads it without keeping it. Both hold
 * bytesMutex_ while they call ReadLateFile, which takes no lock itself.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/Debug.h"

namespace Engine {
namespace {

struct Header {
    AudioClip::Format format;
    int frequency;
    int channels;
    std::int64_t samples;
    int bits = 0;                   // of a plain PCM file's samples
    std::uintmax_t dataOffset = 0;  // where they start in the file
};

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::optional<Header> ReadWav(const std::vector<std::uint8_t>& bytes, std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The argument 1 makes SDL close rw, also when loading fails, so it must not be closed here.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        error = SDL_GetError();
        return std::nullopt;
    }
    // Only the format and the byte count are needed, so the decoded samples are released at once.
    SDL_FreeWAV(buffer);
    // A frame is one sample for each channel: 16-bit stereo takes 16 / 8 * 2 = 4 bytes, so 176400
    // bytes are 44100 frames.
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
    // An Ogg page header has 27 fixed bytes. Its last one counts the one-byte segment sizes that
    // follow, and the page's data starts after those.
    const std::size_t segments = b[26];
    const std::size_t body = 27 + segments;
    // The Vorbis identification header is 30 bytes long. Requiring all of it here covers the reads
    // up to id[15] below.
    if (body + 30 > n) return fail("truncated Ogg stream");
    const std::uint8_t* id = b + body;
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return fail("not an Ogg Vorbis stream");
    const int channels = id[11];
    const int frequency = int(ReadLe32(id + 12));
    if (channels <= 0 || frequency <= 0) return fail("bad Vorbis header");

    std::int64_t granule = -1;
    // Searches backwards from the last place where a 27-byte page header fits, so the last page is
    // met first and reading its granule, bytes 6 to 13, stays inside the data.
    for (std::size_t at = n >= 27 ? n - 27 : 0;; --at) {
        if (std::memcmp(b + at, "OggS", 4) == 0) {
            std::uint64_t g = 0;
            for (int i = 7; i >= 0; --i) g = (g << 8) | b[at + 6 + std::size_t(i)];
            // All ones marks a page on which no packet ends. It carries no position, so the search
            // goes on to an earlier page.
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

// The header of a plain PCM WAV file from its first bytes: the "fmt " chunk and the size of the
// "data" chunk, which must lie within them. Anything else is left to the full read.
// The whole of a file of `size` bytes, in one read; nothing when it no longer has that size.
std::optional<std::vector<std::uint8_t>> ReadExactly(const std::filesystem::path& path, std::uintmax_t size) {
    std::vector<std::uint8_t> read(std::size_t(size) + 1);  // one more, to see a file that grew
    std::ifstream in(path, std::ios::binary);
    if (in) in.read(reinterpret_cast<char*>(read.data()), std::streamsize(read.size()));
    // For a size of 100, 101 bytes are requested; only a file of exactly 100 gives both eof and a
    // count of 100. A grown file fills the buffer without eof, a shorter one has a lower count,
    // and one that did not open has no eof.
    if (!in.eof() || std::uintmax_t(in.gcount()) != size) return std::nullopt;
    read.pop_back();
    return read;
}

// Walks the chunks from byte 12, after the RIFF header. The format values start at 0, so a data
// chunk met before "fmt " has a frame size of 0 and yields nothing, as do sample sizes such as 24
// bits.
std::optional<Header> ReadPcmWavHeader(const std::uint8_t* b, std::size_t n, std::uintmax_t fileSize) {
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return std::nullopt;
    int channels = 0, frequency = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= n;) {
        const std::uint32_t size = ReadLe32(b + at + 4);
        if (std::memcmp(b + at, "fmt ", 4) == 0) {
            if (size < 16 || at + 8 + 16 > n) return std::nullopt;
            const std::uint8_t* f = b + at + 8;
            const int tag = f[0] | f[1] << 8;
            if (tag != 1) return std::nullopt;  // PCM only; SDL reads the rest
            channels = f[2] | f[3] << 8;
            frequency = int(ReadLe32(f + 4));
            bits = f[14] | f[15] << 8;
        } else if (std::memcmp(b + at, "data", 4) == 0) {
            const int frameBytes = bits / 8 * channels;
            if (frequency <= 0 || frameBytes <= 0 || (bits != 8 && bits != 16 && bits != 32)) return std::nullopt;
            if (at + 8 + std::uintmax_t(size) > fileSize) return std::nullopt;  // a cut file: the full read says so
            return Header{AudioClip::Format::Wav,
                          frequency,
                          channels,
                          std::int64_t(size / std::uint32_t(frameBytes)),
                          bits,
                          at + 8};
        }
        // Chunks are padded to an even length that their size field leaves out: a size of 5
        // advances by 8 + 5 + 1 = 14 bytes.
        at += 8 + std::size_t(size) + (size & 1);
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("AudioClip: cannot open " + path.string());
        return nullptr;
    }
    std::error_code sizeError;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, sizeError);
    if (!sizeError && fileSize <= std::uintmax_t(INT32_MAX)) {
        std::uint8_t head[512];
        // A file shorter than the buffer makes this read fail, but gcount still tells how much of
        // head was filled.
        in.read(reinterpret_cast<char*>(head), sizeof head);
        if (auto header = ReadPcmWavHeader(head, std::size_t(in.gcount()), fileSize)) {
            std::shared_ptr<AudioClip> clip(new AudioClip());
            clip->name_ = path.stem().string();
            clip->format_ = header->format;
            clip->frequency_ = header->frequency;
            clip->channels_ = header->channels;
            clip->samples_ = header->samples;
            // bytes_ stays null for this clip; the path and size are what ReadLateFile needs to
            // fetch it later.
            clip->lateFile_ = path;
            clip->lateSize_ = fileSize;
            if (header->bits == 16) {
                clip->pcmOffset_ = header->dataOffset;
                // Counts whole frames only: with 4-byte frames, a data chunk of 10 bytes has 2
                // frames, so 8 bytes. For other sample sizes pcmBytes_ stays 0 and pcmFile()
                // returns nothing.
                clip->pcmBytes_ = std::uintmax_t(header->samples) * std::uintmax_t(header->channels) * 2;
            }
            return clip;
        }
        // A short read leaves eof and fail set, so the stream is cleared and rewound for the
        // fallback read below.
        in.clear();
        in.seekg(0);
    }
    std::optional<std::vector<std::uint8_t>> bytes;
    if (!sizeError && fileSize <= std::uintmax_t(INT32_MAX)) bytes = ReadExactly(path, fileSize);
    // Reached when the size is unknown, over the limit or no longer matches; it takes whatever the
    // stream delivers, and LoadFromMemory judges the result.
    if (!bytes) bytes.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return LoadFromMemory(path.stem().string(), std::move(*bytes));
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::string name, std::vector<std::uint8_t> bytes) {
    std::string error;
    std::optional<Header> header;
    // Tested before parsing, because ReadWav passes the size to SDL as an int.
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
    clip->bytes_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return clip;
}

std::vector<std::uint8_t> AudioClip::ReadLateFile() const {
    // The size is known from the header's read, and the file must still have it.
    auto read = ReadExactly(lateFile_, lateSize_);
    if (!read) {
        Debug::LogError("AudioClip: " + lateFile_.string() + " is gone or changed since its header was read");
        return {};
    }
    return std::move(*read);
}

const std::vector<std::uint8_t>& AudioClip::bytes() const {
    std::lock_guard lock(bytesMutex_);
    // A failed read is kept too: the empty vector makes bytes_ non-null, so later calls return it
    // without another try or log entry. Once set, bytes_ is not replaced, so the returned
    // reference stays good after the lock is released, for as long as the clip lives.
    if (!bytes_) bytes_ = std::make_shared<const std::vector<std::uint8_t>>(ReadLateFile());
    return *bytes_;
}

std::shared_ptr<const std::vector<std::uint8_t>> AudioClip::BytesForDecode() const {
    std::lock_guard lock(bytesMutex_);
    if (bytes_) return bytes_;
    // Nothing is stored, so after a failure the next call reads the file again.
    return std::make_shared<const std::vector<std::uint8_t>>(ReadLateFile());
}

}  // namespace Engine

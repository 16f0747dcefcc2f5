/*
 * Parses a zip archive held in memory and extracts single entries from it, checking each structure
 * before using it. Open finds the end record by searching backwards, follows it to the central
 * directory and turns that into a list of Entry values. Read takes one of those entries, goes to
 * its local header, compares the two descriptions, then copies or inflates the data and checks its
 * length and CRC-32. Open has to succeed first, since Read works on the buffer that Open
 * remembered and on offsets that Open collected.
 */
#include "engine/assets/ZipArchive.h"

#include <zlib.h>

#include <algorithm>

namespace Engine {

namespace {

// Written as U32 returns them: 0x04034b50 lies in the file as the bytes 50 4b 03 04.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
// Sizes of the fixed parts only; name, extra field and comment follow them with lengths of their
// own.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kEncryptedFlags = 0x0001 | 0x0040;  // traditional and strong encryption
constexpr std::uint16_t kDataDescriptorFlag = 0x0008;       // CRC and sizes follow the data

// Little-endian fields; the caller has checked that they lie inside the buffer.
std::uint16_t U16(std::string_view b, std::size_t at) {
    // The casts to uint8_t keep a byte above 0x7F from being sign-extended where char is signed.
    // The bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8));
}
std::uint32_t U32(std::string_view b, std::size_t at) {
    return std::uint32_t(U16(b, at)) | (std::uint32_t(U16(b, at + 2)) << 16);
}

// Whether [offset, offset + length) lies inside a buffer of `size` bytes, without overflow.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    // Subtracting only after offset <= size cannot wrap, while offset + length could. With offset
    // 90, length 20 and size 100, 20 <= 10 fails.
    return offset <= size && length <= size - offset;
}

}  // namespace

// Drops the previous entry list at the start and sets a new one only at the end, so after a
// failure Entries() is empty.
bool ZipArchive::Open(std::string_view bytes, std::string& error) {
    bytes_ = bytes;
    entries_.clear();
    if (bytes.size() < kEndSize) {
        error = "too short for an archive";
        return false;
    }
    // The end record closes the file, followed only by its comment (at most 65535 bytes).
    std::size_t end = std::string_view::npos;
    // Bounds the search by the longest possible comment. A buffer of 70000 bytes gives 69978 -
    // 65535 = 4443; one of 100 bytes is searched down to 0.
    const std::size_t lowest = bytes.size() - kEndSize > 0xFFFF ? bytes.size() - kEndSize - 0xFFFF : 0;
    // Starts one past the last possible position because the condition decrements before the body
    // runs. This lets the unsigned index reach 0 without a wrapped value being used.
    for (std::size_t at = bytes.size() - kEndSize + 1; at-- > lowest;) {
        // The signature may also occur by chance inside the comment, so the comment length at
        // offset 20 must lead exactly to the end of the buffer.
        if (U32(bytes, at) == kEndSignature && at + kEndSize + U16(bytes, at + 20) == bytes.size()) {
            end = at;
            break;
        }
    }
    if (end == std::string_view::npos) {
        error = "no end of central directory";
        return false;
    }
    const std::uint16_t disk = U16(bytes, end + 4), directoryDisk = U16(bytes, end + 6);
    const std::uint16_t onDisk = U16(bytes, end + 8), count = U16(bytes, end + 10);
    const std::uint32_t directorySize = U32(bytes, end + 12), directoryOffset = U32(bytes, end + 16);
    // All-ones fields are the zip format's sign that the real values are in zip64 records.
    if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
        error = "zip64 archives are not read";
        return false;
    }
    if (disk != 0 || directoryDisk != 0 || onDisk != count) {
        error = "multi-disk archives are not read";
        return false;
    }
    // Measured against the end record, not the buffer size, so the directory cannot overlap that
    // record.
    if (!Inside(directoryOffset, directorySize, end)) {
        error = "the central directory lies outside the archive";
        return false;
    }
    std::vector<Entry> entries;
    entries.reserve(count);
    std::uint64_t at = directoryOffset;
    const std::uint64_t directoryEnd = std::uint64_t(directoryOffset) + directorySize;
    for (std::uint16_t i = 0; i < count; ++i) {
        // The fixed part must fit before its fields are read; the variable lengths found there are
        // then checked in a second step.
        if (!Inside(at, kCentralSize, directoryEnd) || U32(bytes, at) != kCentralSignature) {
            error = "central directory entry " + std::to_string(i) + " is malformed";
            return false;
        }
        const std::uint16_t nameLength = U16(bytes, at + 28), extraLength = U16(bytes, at + 30),
                            commentLength = U16(bytes, at + 32);
        const std::uint64_t recordLength = kCentralSize + std::uint64_t(nameLength) + extraLength + commentLength;
        if (!Inside(at, recordLength, directoryEnd)) {
            error = "central directory entry " + std::to_string(i) + " is cut";
            return false;
        }
        Entry entry;
        entry.encrypted = (U16(bytes, at + 8) & kEncryptedFlags) != 0;
        entry.method = U16(bytes, at + 10);
        entry.crc = U32(bytes, at + 16);
        entry.compressedSize = U32(bytes, at + 20);
        entry.size = U32(bytes, at + 24);
        entry.localHeader = U32(bytes, at + 42);
        if (entry.compressedSize == 0xFFFFFFFF || entry.size == 0xFFFFFFFF || entry.localHeader == 0xFFFFFFFF) {
            error = "zip64 entries are not read";
            return false;
        }
        entry.name.assign(bytes.substr(static_cast<std::size_t>(at + kCentralSize), nameLength));
        entries.push_back(std::move(entry));
        at += recordLength;
    }
    // Bytes left over after the last record mean that the count and the directory size disagree.
    if (at != directoryEnd) {
        error = "the central directory's size does not match its entries";
        return false;
    }
    entries_ = std::move(entries);
    return true;
}

// Leaves out empty on every failure, so a caller never sees partial or unverified data.
bool ZipArchive::Read(const Entry& entry, std::uint64_t limit, std::string& out, std::string& error) const {
    out.clear();
    if (entry.encrypted) {
        error = "the entry is encrypted";
        return false;
    }
    if (entry.method != kStored && entry.method != kDeflated) {
        error = "compression method " + std::to_string(entry.method) + " is not supported";
        return false;
    }
    // Tested on the declared size before anything is unpacked. Inflating is later held to that
    // same size, so the limit covers the real output too.
    if (entry.size > limit) {
        error = "the entry is larger than the size limit";
        return false;
    }
    // The local header repeats the central one; an archive where they disagree is not trusted.
    const std::uint64_t at = entry.localHeader;
    if (!Inside(at, kLocalSize, bytes_.size()) || U32(bytes_, at) != kLocalSignature) {
        error = "its local header is missing";
        return false;
    }
    const std::uint16_t flags = U16(bytes_, at + 6), nameLength = U16(bytes_, at + 26),
                        extraLength = U16(bytes_, at + 28);
    // Only computed here; nothing is read through it until the checks below have passed. The
    // 64-bit sum cannot overflow, as Open takes localHeader from a 32-bit field.
    const std::uint64_t data = at + kLocalSize + nameLength + extraLength;
    if (!Inside(at + kLocalSize, std::uint64_t(nameLength) + extraLength, bytes_.size()) ||
        bytes_.substr(static_cast<std::size_t>(at + kLocalSize), nameLength) != entry.name ||
        U16(bytes_, at + 8) != entry.method) {
        error = "its local header does not match the central directory";
        return false;
    }
    // With the descriptor flag set, the local CRC and sizes need not be filled in, so they are not
    // compared. The output is still checked against the central values.
    if ((flags & kDataDescriptorFlag) == 0 &&
        (U32(bytes_, at + 14) != entry.crc || U32(bytes_, at + 18) != entry.compressedSize ||
         U32(bytes_, at + 22) != entry.size)) {
        error = "its local header does not match the central directory";
        return false;
    }
    if (!Inside(data, entry.compressedSize, bytes_.size())) {
        error = "its data lies outside the archive";
        return false;
    }
    const std::string_view stored = bytes_.substr(static_cast<std::size_t>(data), entry.compressedSize);

    if (entry.method == kStored) {
        if (entry.compressedSize != entry.size) {
            error = "the entry's size does not match its header";
            return false;
        }
        out.assign(stored);
    } else {
        z_stream stream{};
        // Negative window bits select raw deflate, since zip data has no zlib header or trailer.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
            error = "the decompressor cannot start";
            return false;
        }
        // Grown as the data inflates, so a header that lies about the size cannot make it
        // allocate more than the data really holds, nor more than the declared size.
        out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(entry.size, 1u << 20)));
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.data()));
        stream.avail_in = static_cast<uInt>(stored.size());
        char buffer[16384];
        int status = Z_OK;
        // Runs until zlib reports the stream's end or an error. An entry of 20000 bytes takes at
        // least two passes, as one pass yields at most 16384.
        while (status == Z_OK) {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            status = inflate(&stream, Z_NO_FLUSH);
            const std::size_t produced = sizeof buffer - stream.avail_out;
            // Checked before appending, so out never grows past the declared size.
            if (out.size() + produced > entry.size) {
                status = Z_DATA_ERROR;
                break;
            }
            out.append(buffer, produced);
        }  // Z_BUF_ERROR: the data ended before the stream did
        // Reached from both ways out of the loop, so the decompressor's state is freed on failure
        // too.
        inflateEnd(&stream);
        if (status != Z_STREAM_END) {
            out.clear();
            error = "its compressed data is damaged";
            return false;
        }
    }
    // Catches a stream that ended properly but gave fewer bytes than declared.
    if (out.size() != entry.size) {
        out.clear();
        error = "the entry's size does not match its header";
        return false;
    }
    if (crc32(0L, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size())) != entry.crc) {
        out.clear();
        error = "its CRC-32 does not match";
        return false;
    }
    return true;
}

}  // namespace Engine

#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The entries of a zip archive held in memory, read with zlib alone. It reads what the content
// build writes (stored and deflated entries in a plain, single-disk archive) and refuses the
// rest: encrypted entries, other compression methods, zip64 and multi-disk archives. Every
// offset and size is checked against the buffer, an entry's local header against its central
// one, and its bytes against their declared size and CRC-32. The buffer must outlive the archive.
class ZipArchive {
public:
    struct Entry {
        std::string name;
        std::uint64_t size = 0;  // uncompressed, as declared
        bool encrypted = false;
        // Where its data lies, as the central directory says.
        std::uint64_t localHeader = 0;
        std::uint64_t compressedSize = 0;
        std::uint32_t crc = 0;
        std::uint16_t method = 0;
    };

    // Reads the central directory of `bytes`; false, with `error`, when it is not a well-formed
    // archive of the kind above (an encrypted entry is listed, and refused when read).
    bool Open(std::string_view bytes, std::string& error);
    const std::vector<Entry>& Entries() const { return entries_; }
    // The entry's bytes, never more than `limit` of them; false, with `error`, when the entry is
    // damaged or larger than the limit.
    bool Read(const Entry& entry, std::uint64_t limit, std::string& out, std::string& error) const;

private:
    std::string_view bytes_;
    std::vector<Entry> entries_;
};

}  // namespace Engine

#pragma once
#include <filesystem>
#include <string>

#include "persistence/savearchive/ISaveFileEncoder.h"

namespace Quintara::Persistence {

// The save-archive byte format: the header's compact JSON (UTF-8, no terminator) followed by
// the bytes of each file in the order of "order", back to back. Paths in an archive are
// relative to the files root (the persistent data folder).
//
// Decoding treats the archive as untrusted. It throws, before returning anything, for: text
// that is not a JSON header (FormatException "The header is not in a valid json format"),
// missing lists (ArgumentNullException), lists that disagree (FormatException), negative sizes
// or sizes beyond 2 GiB (FormatException), sizes that need more bytes than follow the header
// (EndOfStreamException "Save file ended unexpectedly"), and paths that are absolute, empty or
// climb out of the root (FormatException).
class SaveFileEncoder : public ISaveFileEncoder {
public:
    static constexpr int ARCHIVE_ENCODE_VERSION = 2;

    // filesRoot: the folder archived paths are relative to; empty means the persistent data folder.
    explicit SaveFileEncoder(std::filesystem::path filesRoot = {});

    // Validates, sets the format version, makes the paths relative (rewriting saveFile) and
    // writes the bytes. Throws ArgumentNullException / ArgumentException for an unfit archive.
    std::vector<uint8_t> Encode(SaveFile& saveFile) override;
    SaveFile Decode(const std::vector<uint8_t>& saveFileContents) override;

    const std::filesystem::path& FilesRootDirectory() const { return root_; }

private:
    std::string MakeRelative(const std::string& path) const;
    bool IsUnderRoot(const std::string& path) const;

    std::filesystem::path root_;
};

}  // namespace Quintara::Persistence

#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Quintara::Persistence {

// Whole-file reads and durable writes. Every function reports failure through its result and
// a text saying why, never by throwing.
class ByteFiles {
public:
    static bool Read(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string& problem);
    // Writes the file and flushes it to the disk before returning.
    static bool WriteDurably(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                             std::string& problem);
    // Writes beside the target, flushes, then renames over it, so that readers see either the
    // old or the new content and never a part of it (Engine::OwnedFile::WriteAtomically: the
    // temporary file is created exclusively and never through a link).
    static bool ReplaceAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                                  std::string& problem);
};

}  // namespace Quintara::Persistence

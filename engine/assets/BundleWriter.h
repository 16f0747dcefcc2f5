#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// Writes bundle files (zip archives that BundleReader reads) for the content build and for tests.
// Entries are deflated and carry a fixed timestamp, so the same entries always give the same bytes
// and the same CRC32 for the manifest.
class BundleWriter {
public:
    struct Entry {
        std::string path;  // '/'-separated, relative (see BundleReader::IsSafeEntryName)
        std::string bytes;
    };

    // The CRC32 of the file written, or nothing (with `error` set, no file left behind) for an
    // unsafe or duplicate entry name or a write failure.
    static std::optional<std::uint32_t> Write(const std::filesystem::path& file, const std::vector<Entry>& entries,
                                              std::string& error);
    // Every regular file under `folder`, named by its relative path, in sorted order.
    static std::optional<std::uint32_t> WriteFolder(const std::filesystem::path& folder,
                                                    const std::filesystem::path& file, std::string& error);
};

}  // namespace Engine

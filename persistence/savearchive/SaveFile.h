#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "persistence/savearchive/SaveFileHeader.h"

namespace Quintara::Persistence {

// An archive in memory: its header and the bytes of each archived file by path, in order.
// Paths are absolute before encoding and after decoding; Encode leaves them relative.
class SaveFile {
public:
    using FileEntry = std::pair<std::string, std::vector<uint8_t>>;

    std::optional<SaveFileHeader> Header;
    std::vector<FileEntry> FilesInSave;

    const std::vector<uint8_t>* FindFile(const std::string& path) const {
        for (const auto& entry : FilesInSave)
            if (entry.first == path) return &entry.second;
        return nullptr;
    }
};

}  // namespace Quintara::Persistence

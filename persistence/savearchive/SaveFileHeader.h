#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "persistence/savearchive/ISaveFileHeader.h"

namespace Quintara::Persistence {

// The JSON header of a save archive. Its members are written in this order under the keys
// "engine", "order", "sizes", "metadataVersion", "contentsVersion", "kvVersion",
// "gameInformationText", "cloudSaveID" and "timestamp". An absent list is not the same as an
// empty one: decoding tells them apart.
class SaveFileHeader : public ISaveFileHeader {
public:
    std::string GameEngine;
    std::optional<std::vector<std::string>> FilesOrder;
    // Path to byte count, in the order of FilesOrder.
    std::optional<std::vector<std::pair<std::string, int32_t>>> FileSizes;
    int ArchiveFixtureVersion = 0;
    int GameFixtureVersion = 0;
    int LibraryFixtureVersion = 0;
    std::string GameInformationText;
    std::string CloudSaveID;
    KVKit::DateTime UtcTimestamp;

    KVKit::DateTime GetUtcTimestamp() const override { return UtcTimestamp; }
    void SetUtcTimestamp(const KVKit::DateTime& value) override { UtcTimestamp = value; }
    std::string GetGameInformationText() const override { return GameInformationText; }
    void SetGameInformationText(const std::string& value) override { GameInformationText = value; }

    // The size listed for path, if any.
    std::optional<int32_t> SizeOf(const std::string& path) const;

    // Compact JSON with the keys above, in that order.
    std::string ToJson() const;
};

}  // namespace Quintara::Persistence

/*
 * Looks up listed file sizes and writes the header as JSON. ReadHeader in SaveFileEncoder.cpp
 * reads the same keys back, so a key renamed here must be renamed there as well.
 */
#include "persistence/savearchive/SaveFileHeader.h"

#include "persistence/json/JsonWriter.h"

namespace Quintara::Persistence {

// Gives no value both when the list is absent and when the path is not in it; the first match
// wins.
std::optional<int32_t> SaveFileHeader::SizeOf(const std::string& path) const {
    if (!FileSizes) return std::nullopt;
    for (const auto& [p, size] : *FileSizes)
        if (p == path) return size;
    return std::nullopt;
}

std::string SaveFileHeader::ToJson() const {
    JsonWriter w;
    w.BeginObject();
    w.Key("engine");
    w.String(GameEngine);
    w.Key("order");
    // An absent list is written as null, which ReadHeader reads back as absent, while an empty one
    // becomes "[]".
    if (FilesOrder) {
        w.BeginArray();
        for (const auto& path : *FilesOrder) w.String(path);
        w.EndArray();
    } else {
        w.Null();
    }
    w.Key("sizes");
    if (FileSizes) {
        w.BeginObject();
        for (const auto& [path, size] : *FileSizes) {
            w.Key(path);
            w.Integer(size);
        }
        w.EndObject();
    } else {
        w.Null();
    }
    w.Key("metadataVersion");
    w.Integer(ArchiveFixtureVersion);
    w.Key("contentsVersion");
    w.Integer(GameFixtureVersion);
    w.Key("kvVersion");
    w.Integer(LibraryFixtureVersion);
    w.Key("gameInformationText");
    w.String(GameInformationText);
    w.Key("cloudSaveID");
    w.String(CloudSaveID);
    w.Key("timestamp");
    w.Date(UtcTimestamp);
    w.EndObject();
    return w.Take();
}

}  // namespace Quintara::Persistence

/*
 * Turns a list of disk paths into one in-memory archive, filling the header's order list, its size
 * list and the file entries from that same list so that all three agree; a failure throws, so no
 * partial archive is returned.
 */
#include "persistence/savearchive/SaveFileBuilder.h"

#include <stdexcept>

#include "framework/errors/ArgumentException.h"
#include "persistence/files/ByteFiles.h"
#include "persistence/sql/SqliteConnection.h"

namespace Quintara::Persistence {

SaveFile SaveFileBuilder::CreateSaveFile(const std::vector<std::string>& filesPaths, int gameFixture, int kvFixture,
                                         const std::string& gameInformation, const std::string& saveId) {
    if (filesPaths.empty()) throw KVKit::ArgumentException("The list of paths is empty.");
    SaveFile save;
    SaveFileHeader header;
    header.FilesOrder = filesPaths;
    // The loop appends through this optional, so it must hold a list first.
    header.FileSizes.emplace();
    header.GameFixtureVersion = gameFixture;
    header.LibraryFixtureVersion = kvFixture;
    header.GameInformationText = gameInformation;
    header.CloudSaveID = saveId;
    header.UtcTimestamp = KVKit::DateTime::UtcNow();
    for (const auto& path : filesPaths) {
        // Paths are compared as exact text, before the repeated file would be read.
        if (save.FindFile(path))
            throw std::invalid_argument("An item with the same key has already been added. Key: " + path);
        std::vector<uint8_t> bytes;
        std::string problem;
        // A database's copy holds the commits still in its write-ahead log.
        if (!SqliteConnection::FileBytes(path, bytes, problem)) throw std::runtime_error(problem);
        // Taken before the move below, which leaves the length of bytes unspecified.
        header.FileSizes->emplace_back(path, static_cast<int32_t>(bytes.size()));
        save.FilesInSave.emplace_back(path, std::move(bytes));
    }
    if (header.GameEngine.empty()) header.GameEngine = DEFAULT_ENGINE_NAME;
    save.Header = std::move(header);
    return save;
}

}  // namespace Quintara::Persistence

/*
 * Finds the game's database through a replaceable locator, and opens a database held inside a save
 * without touching the live file. The archived bytes are written to a side file next to the
 * original path, and that copy is opened.
 */
#include "persistence/sql/DatabaseUtils.h"

#include <filesystem>
#include <stdexcept>

#include "persistence/files/ByteFiles.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/savearchive/SaveFile.h"

namespace Quintara::Persistence {
namespace {

// A local static is built on first use, so the locator can be set during the start-up of other
// files.
DatabaseUtils::Locator& StoredLocator() {
    static DatabaseUtils::Locator locator;
    return locator;
}

// The path with every ".db" of its file name (never of its folders) replaced.
std::string ReplaceInFileName(const std::string& path, const std::string& from, const std::string& to) {
    const size_t slash = path.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string name = path.substr(start);
    // The search resumes after the inserted text, which itself contains ".db" and would otherwise
    // be matched forever.
    for (size_t pos = name.find(from); pos != std::string::npos; pos = name.find(from, pos + to.size()))
        name.replace(pos, from.size(), to);
    return path.substr(0, start) + name;
}

}  // namespace

std::string DatabaseUtils::GamePersistenceDBPath() {
    return PersistentDataFolder::Get().string() + "/" + GamePersistenceDB + ".db";
}

void DatabaseUtils::SetDatabaseLocator(Locator locator) { StoredLocator() = std::move(locator); }

// Without a locator the result is null, which callers have to check.
std::shared_ptr<IDatabase> DatabaseUtils::LocateDatabase() { return StoredLocator() ? StoredLocator()() : nullptr; }

std::unique_ptr<SQLDatabase> DatabaseUtils::LoadSaveFileDatabase(const std::string& databaseName,
                                                                 const SaveFile& saveFile, const std::string& tempName,
                                                                 std::vector<const TableInfo*> tables) {
    for (const auto& [path, bytes] : saveFile.FilesInSave) {
        // Matches part of the file name, and the first match wins. With the temp name "cloud",
        // GamePersistence.db is written as GamePersistence_cloud.db.
        if (std::filesystem::path(path).filename().string().find(databaseName) == std::string::npos) continue;
        const std::string sidePath = ReplaceInFileName(path, ".db", "_" + tempName + ".db");
        if (sidePath == path) throw std::runtime_error("archived database path has no .db: " + path);
        std::string problem;
        if (!ByteFiles::WriteDurably(sidePath, bytes, problem)) throw std::runtime_error(problem);
        return std::make_unique<SQLDatabase>(databaseName + "_" + tempName, sidePath, std::move(tables));
    }
    return nullptr;
}

}  // namespace Quintara::Persistence

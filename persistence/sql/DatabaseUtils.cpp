#include "persistence/sql/DatabaseUtils.h"

#include <stdexcept>

#include "persistence/files/ByteFiles.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/savearchive/SaveFile.h"

namespace Quintara::Persistence {
namespace {

DatabaseUtils::Locator& StoredLocator() {
    static DatabaseUtils::Locator locator;
    return locator;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

}  // namespace

std::string DatabaseUtils::GamePersistenceDBPath() {
    return PersistentDataFolder::Get().string() + "/" + GamePersistenceDB + ".db";
}

void DatabaseUtils::SetDatabaseLocator(Locator locator) { StoredLocator() = std::move(locator); }

std::shared_ptr<IDatabase> DatabaseUtils::LocateDatabase() { return StoredLocator() ? StoredLocator()() : nullptr; }

std::unique_ptr<SQLDatabase> DatabaseUtils::LoadSaveFileDatabase(const std::string& databaseName,
                                                                 const SaveFile& saveFile, const std::string& tempName,
                                                                 std::vector<const TableInfo*> tables) {
    for (const auto& [path, bytes] : saveFile.FilesInSave) {
        if (path.find(databaseName) == std::string::npos) continue;
        const std::string sidePath = ReplaceAll(path, ".db", "_" + tempName + ".db");
        if (sidePath == path) throw std::runtime_error("archived database path has no .db: " + path);
        std::string problem;
        if (!ByteFiles::WriteDurably(sidePath, bytes, problem)) throw std::runtime_error(problem);
        return std::make_unique<SQLDatabase>(databaseName + "_" + tempName, sidePath, std::move(tables));
    }
    return nullptr;
}

}  // namespace Quintara::Persistence

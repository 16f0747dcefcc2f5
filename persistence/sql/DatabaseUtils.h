#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/sql/SQLDatabase.h"

namespace Quintara::Persistence {
class SaveFile;
}

namespace Quintara::Persistence {

// Names and paths of the game database, the way the row classes find the game's registered
// database, and loading a database copy out of a save archive.
class DatabaseUtils {
public:
    static constexpr const char* GamePersistenceDB = "GamePersistence";
    static std::string GamePersistenceDBPath();

    // The row-class operations that take no database use the one this locator yields. Start-up
    // sets it to the service locator's IDatabase; nothing set (or nothing registered) means
    // those operations do nothing and answer their defaults.
    using Locator = std::function<std::shared_ptr<IDatabase>()>;
    static void SetDatabaseLocator(Locator locator);
    static std::shared_ptr<IDatabase> LocateDatabase();

    // Writes the first archived file whose path contains databaseName to a side file (".db" in its
    // file name replaced by "_" + tempName + ".db", folders unchanged) and opens it; nothing when no
    // path matches.
    static std::unique_ptr<SQLDatabase> LoadSaveFileDatabase(const std::string& databaseName, const SaveFile& saveFile,
                                                             const std::string& tempName,
                                                             std::vector<const TableInfo*> tables);
};

}  // namespace Quintara::Persistence

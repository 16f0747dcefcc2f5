#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "persistence/dao/PersistenceDao.h"
#include "persistence/dao/TableToDBDao.h"
#include "persistence/sql/ObjectKVDatabase.h"

namespace Quintara::Migration {

// One opened copy of the previous generation's save: its documents table ("tables.db") and its
// fields table ("Persistence.sqlite3"), read once into memory. Both files are opened for reading
// only; nothing here writes into them. Only the written copy of a downloaded tables file is
// removed, by Dispose.
class LegacyDatabaseFiles {
public:
    static inline const std::string KVCreditJsonFile = "KVCreditsFile.json";
    static inline const std::string KVSettingsJsonFile = "KVSettingsFile.json";
    static inline const std::string TablesFileName = "tables.db";
    static inline const std::string PersistenceFileName = "Persistence.sqlite3";
    static inline const std::string CloudFileSuffix = "_cloudmigration";

    // One file of a downloaded save archive: its path inside the archive and its bytes.
    using ArchiveFile = std::pair<std::string, std::string>;

    LegacyDatabaseFiles();
    ~LegacyDatabaseFiles();
    LegacyDatabaseFiles(const LegacyDatabaseFiles&) = delete;
    LegacyDatabaseFiles& operator=(const LegacyDatabaseFiles&) = delete;

    // The copy left on the device in `folder` (none: no copy). Opens the files anew at each call;
    // LegacyJsonError when its settings document does not parse.
    static std::shared_ptr<LegacyDatabaseFiles> ReadLegacyDatabase(const std::optional<std::filesystem::path>& folder);
    // The downloaded copy (none: no copy): each file is written into `folder` under its archive
    // path with CloudFileSuffix appended, and the tables and persistence files are opened. An
    // entry whose path leaves the folder, or a file that cannot be written or opened, fails the
    // whole operation (std::runtime_error).
    static std::shared_ptr<LegacyDatabaseFiles> LoadCloudSaveDatabase(
        const std::optional<std::vector<ArchiveFile>>& archive, const std::filesystem::path& folder);
    // Opens one legacy file for reading; SqliteError when it cannot be opened.
    static std::shared_ptr<Persistence::ObjectKVDatabase> LoadDatabase(const std::string& databaseName,
                                                                       const std::string& dbPath);

    // Reads both tables into the caches and the settings document's last play day.
    void Init();
    // Empties the caches, closes both files and deletes the written cloud tables file. Twice is harmless.
    void Dispose();

    bool HasSave = false;
    std::string databasePath;
    std::shared_ptr<Persistence::ObjectKVDatabase> tables;
    std::shared_ptr<Persistence::ObjectKVDatabase> persistence;
    // The day of the last play (00:00 UTC); the construction time until the settings say otherwise.
    std::chrono::system_clock::time_point lastTimePlayed;
    std::vector<Persistence::KVLegacyDao::TableToDBDao> TablesCache;
    std::vector<Persistence::KVLegacyDao::PersistenceDao> PersistenceCache;
    std::optional<Persistence::KVLegacyDao::TableToDBDao> KVCreditsJson;
    std::optional<Persistence::KVLegacyDao::TableToDBDao> KVSettingsJson;

    // The first cached document named `file`, or none.
    const Persistence::KVLegacyDao::TableToDBDao* FindDocument(const std::string& file) const;
    // The first cached field of `fileName` named `fieldName`, or none.
    const Persistence::KVLegacyDao::PersistenceDao* FindField(const std::string& fileName,
                                                              const std::string& fieldName) const;
};

}  // namespace Quintara::Migration

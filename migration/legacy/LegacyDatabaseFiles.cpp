/*
 * Opens the two database files of a legacy save, from a device folder or from downloaded archive
 * bytes written to disk first, and copies their rows into memory. Both static loaders fill the
 * handles and then call Init, which runs the queries and picks the credits document, the settings
 * document and the last play day out of the rows. Lookups afterwards search the caches, not the
 * files. Dispose, also run by the destructor, ends the use and deletes the cloud tables copy.
 */
#include "migration/legacy/LegacyDatabaseFiles.h"

#include <fstream>
#include <stdexcept>

#include "migration/legacy/JsonHelper.h"

namespace Quintara::Migration {
namespace {

using Persistence::KVLegacyDao::PersistenceDao;
using Persistence::KVLegacyDao::TableToDBDao;

// The archive path as a path inside `folder`, or none when it is empty, absolute or climbs out.
std::optional<std::filesystem::path> InsideFolder(const std::filesystem::path& folder, const std::string& entry) {
    const std::filesystem::path relative(entry);
    if (entry.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return std::nullopt;
    // A ".." part is refused even where the path would stay inside, so "a/../b" is rejected as
    // well as "../b".
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return folder / relative.lexically_normal();
}

}  // namespace

LegacyDatabaseFiles::LegacyDatabaseFiles() : lastTimePlayed(std::chrono::system_clock::now()) {}

LegacyDatabaseFiles::~LegacyDatabaseFiles() { Dispose(); }

std::shared_ptr<Persistence::ObjectKVDatabase> LegacyDatabaseFiles::LoadDatabase(const std::string& databaseName,
                                                                                 const std::string& dbPath) {
    auto database = std::make_shared<Persistence::ObjectKVDatabase>();
    database->CreateDB(databaseName, dbPath);
    database->OpenReadOnly();
    return database;
}

std::shared_ptr<LegacyDatabaseFiles> LegacyDatabaseFiles::ReadLegacyDatabase(
    const std::optional<std::filesystem::path>& folder) {
    auto source = std::make_shared<LegacyDatabaseFiles>();
    if (folder) {
        std::error_code ec;
        const auto tablesPath = *folder / TablesFileName;
        // With the error code overload a missing folder or file counts as not regular instead of
        // throwing, and its handle stays null.
        if (std::filesystem::is_regular_file(tablesPath, ec)) {
            source->HasSave = true;
            source->tables = LoadDatabase("TempDBLegacy", tablesPath.string());
        }
        const auto persistencePath = *folder / PersistenceFileName;
        if (std::filesystem::is_regular_file(persistencePath, ec))
            source->persistence = LoadDatabase("PersistenceDBLegacy", persistencePath.string());
    }
    source->Init();
    return source;
}

std::shared_ptr<LegacyDatabaseFiles> LegacyDatabaseFiles::LoadCloudSaveDatabase(
    const std::optional<std::vector<ArchiveFile>>& archive, const std::filesystem::path& folder) {
    auto source = std::make_shared<LegacyDatabaseFiles>();
    if (archive) {
        for (const auto& [entry, bytes] : *archive) {
            const auto target = InsideFolder(folder, entry);
            if (!target) throw std::runtime_error("The archive entry '" + entry + "' lies outside the data folder.");
            const std::filesystem::path written = target->string() + CloudFileSuffix;
            std::error_code ec;
            // The error code is not examined here; a folder that could not be made shows up as a
            // failed write below.
            std::filesystem::create_directories(written.parent_path(), ec);
            {
                // The inner scope closes the stream before the database opens the same file.
                std::ofstream out(written, std::ios::binary | std::ios::trunc);
                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                if (!out.flush()) throw std::runtime_error("Could not write " + written.string());
            }
            if (entry.find("tables") != std::string::npos) {
                source->HasSave = true;
                // Set before the open, so that if LoadDatabase throws, the destructor's Dispose
                // still removes the written file.
                source->databasePath = written.string();
                source->tables = LoadDatabase("TablesDBCloud", written.string());
            } else if (entry.find("Persistence") != std::string::npos) {
                source->persistence = LoadDatabase("PersistenceDBCloud", written.string());
            }
        }
    }
    source->Init();
    return source;
}

void LegacyDatabaseFiles::Init() {
    if (tables) {
        TablesCache = tables->ReadQuery<TableToDBDao>("SELECT * FROM tabletodb");
        // The rows are copied, so these two documents outlive the clearing of TablesCache in
        // Dispose.
        if (const auto* credits = FindDocument(KVCreditJsonFile)) KVCreditsJson = *credits;
        if (const auto* settings = FindDocument(KVSettingsJsonFile)) KVSettingsJson = *settings;
        if (KVSettingsJson && !KVSettingsJson->content.empty()) {
            const auto* settings = &*KVSettingsJson;
            const auto document = JsonHelper::ParseJson(settings->content);
            if (document.contains("LastTimePlayed")) {
                int seconds = 0;
                // A failed parse may leave a partial number, 12 for "12abc", hence the reset to 0,
                // the epoch day.
                if (!JsonHelper::TryParseInt(JsonHelper::TokenText(document["LastTimePlayed"]), seconds)) seconds = 0;
                // Rounds down to midnight UTC: 1520000000 becomes 1519948800, which is 51200
                // seconds earlier.
                const auto day =
                    std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
                lastTimePlayed = std::chrono::system_clock::time_point(day);
            }
        }
    }
    if (persistence) PersistenceCache = persistence->ReadQuery<PersistenceDao>("SELECT * FROM FileFields");
}

// The handles are closed before the file is removed, and the path is cleared so a second call
// finds nothing to delete. HasSave, the copied documents and lastTimePlayed keep their values.
void LegacyDatabaseFiles::Dispose() {
    TablesCache.clear();
    PersistenceCache.clear();
    // Every handle is closed, also of a copy without a tables file.
    if (tables) tables->Dispose();
    if (persistence) persistence->Dispose();
    tables.reset();
    persistence.reset();
    if (!databasePath.empty()) {
        std::error_code ec;
        std::filesystem::remove(databasePath, ec);
        databasePath.clear();
    }
}

// The pointer leads into TablesCache and dangles once Init or Dispose replaces the rows.
const TableToDBDao* LegacyDatabaseFiles::FindDocument(const std::string& file) const {
    for (const auto& row : TablesCache)
        if (row.file == file) return &row;
    return nullptr;
}

const PersistenceDao* LegacyDatabaseFiles::FindField(const std::string& fileName, const std::string& fieldName) const {
    for (const auto& row : PersistenceCache)
        if (row.file_name == fileName && row.field_name == fieldName) return &row;
    return nullptr;
}

}  // namespace Quintara::Migration

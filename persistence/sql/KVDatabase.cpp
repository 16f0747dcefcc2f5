/*
 * Opens, fills and closes an SQLite file for the subclasses, which supply its name, path and
 * tables. Init sets the path, opens the file through DatabaseFileCheck and asks the subclass for
 * its tables when the file starts out empty; the generic operations then reach connection_ through
 * Connection(). Inserts and clears run ObjectMapper calls inside WriteTransaction, which hands
 * back an error text that is logged here. Work on a closed database ends in the SqliteError thrown
 * by Connection().
 */
#include "persistence/sql/KVDatabase.h"

#include <filesystem>
#include <system_error>

#include "framework/log/LogManagement.h"
#include "framework/util/TextFormat.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/sql/DatabaseFileCheck.h"

namespace Quintara::Persistence {

KVDatabase::~KVDatabase() = default;

void KVDatabase::Dispose() { CloseConnection(); }

void KVDatabase::Init() {
    if (DBPath().empty()) {
        // Streaming assets are read-only packaged data; nothing here lives there.
        SetDBPath((PersistentDataFolder::Get() / (DatabaseName() + ".db")).string());
    }
    const std::filesystem::path path = DBPath();
    std::error_code ec;
    // Must be asked before opening, because opening creates a missing file and the answer decides
    // whether CreateDB runs.
    const bool existed = std::filesystem::exists(path, ec);
    if (!existed && path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (connection_) {
        KVKit::LogManagement::LogWarning(LogSource(), "Cant open an already established connection with: " + DBPath());
        return;
    }
    auto opened = DatabaseFileCheck::Open(DBPath());
    const std::string source = LogSource(), prefix = "DB " + DatabaseName() + ": ";
    connection_ = DatabaseFileCheck::Take(
        opened, [&](const std::string& notice) { KVKit::LogManagement::LogWarning(source, prefix + notice); },
        [&](const std::string& notice) { KVKit::LogManagement::LogError(source, prefix + notice); });
    // Reached only when opening did not throw, so a failed Init still counts as never opened and a
    // later close warns.
    everOpened_ = true;
    // An existing file that opened normally keeps its tables as they are; CreateDB is not run on
    // it again.
    if (!existed || opened.outcome == DatabaseFileCheck::Outcome::KeptAside) CreateDB();
}

void KVDatabase::OpenConnection() {
    if (connection_) {
        KVKit::LogManagement::LogWarning(LogSource(), "Cant open an already established connection with: " + DBPath());
        return;
    }
    connection_ = std::make_unique<SqliteConnection>(DBPath());
    everOpened_ = true;
}

void KVDatabase::CloseConnection() {
    if (!connection_) {
        // A connection closed once stays known as closed and closing it again is harmless.
        if (!everOpened_)
            KVKit::LogManagement::LogWarning(LogSource(), "Cant close a null connection with: " + DBPath());
        return;
    }
    connection_.reset();
}

SqliteConnection& KVDatabase::Connection() {
    if (!connection_) throw SqliteError("the connection to " + DBPath() + " is not open", SQLITE_MISUSE);
    return *connection_;
}

// The whole list shares one transaction, and a missing table is created inside it. Connection() is
// called before the transaction, so a closed database throws instead of returning false.
bool KVDatabase::InsertRows(const TableInfo& table, const std::vector<const void*>& rows, const std::string& rowText) {
    auto& connection = Connection();
    std::string problem;
    const bool written = connection.WriteTransaction(
        [&] {
            // A table that already exists is not extended here; columns are added only through
            // CreateTableFor.
            if (!HasTableNamed(table.Name())) ObjectMapper::CreateOrExtendTable(connection, table);
            for (const void* row : rows) ObjectMapper::InsertOrReplace(connection, table, row);
        },
        problem);
    if (!written)
        KVKit::LogManagement::LogError(
            LogSource(), KVKit::TextFormat::Format(ERROR_ON_SAVE_TEMPLATE, DatabaseName(), rowText, problem));
    return written;
}

bool KVDatabase::ClearRows(const TableInfo& table) {
    auto& connection = Connection();
    std::string problem;
    const bool cleared = connection.WriteTransaction(
        [&] {
            if (!HasTableNamed(table.Name())) ObjectMapper::CreateOrExtendTable(connection, table);
            ObjectMapper::DeleteAll(connection, table);
        },
        problem);
    if (!cleared)
        KVKit::LogManagement::LogError(
            LogSource(), KVKit::TextFormat::Format(ERROR_ON_DELETE_ALL_TEMPLATE, DatabaseName(), problem));
    return cleared;
}

void KVDatabase::ReadAll(const TableInfo& table, const std::function<void(const SqliteStatement&)>& onRow) {
    // A missing table reads as empty. Any other SQL error is not caught here and reaches the
    // caller.
    if (!HasTableNamed(table.Name())) return;
    ObjectMapper::Run(Connection(), "select * from " + TableInfo::Quote(table.Name()), {}, onRow);
}

bool KVDatabase::HasTableNamed(const std::string& name) { return ObjectMapper::HasTable(Connection(), name); }

bool KVDatabase::CreateTableFor(const TableInfo& table) {
    try {
        // Connection() sits inside the try, so a closed database is logged and answered with false
        // here, unlike in InsertRows.
        ObjectMapper::CreateOrExtendTable(Connection(), table);
        return true;
    } catch (const std::exception& e) {
        KVKit::LogManagement::LogError(LogSource(), KVKit::TextFormat::Format(ERROR_ON_CREATE_TEMPLATE, DatabaseName(),
                                                                              table.Name(), std::string(e.what())));
        return false;
    }
}

}  // namespace Quintara::Persistence

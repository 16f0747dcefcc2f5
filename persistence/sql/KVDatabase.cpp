#include "persistence/sql/KVDatabase.h"

#include <filesystem>
#include <system_error>

#include "framework/log/LogManagement.h"
#include "framework/util/TextFormat.h"
#include "persistence/files/PersistentDataFolder.h"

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
    if (std::filesystem::exists(path, ec)) {
        OpenConnection();
        return;
    }
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    OpenConnection();
    CreateDB();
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

bool KVDatabase::InsertRows(const TableInfo& table, const std::vector<const void*>& rows, const std::string& rowText) {
    auto& connection = Connection();
    connection.Begin();  // outside the guarded part: a failure to begin reaches the caller
    try {
        if (!HasTableNamed(table.Name())) ObjectMapper::CreateOrExtendTable(connection, table);
        for (const void* row : rows) ObjectMapper::InsertOrReplace(connection, table, row);
        connection.Commit();
        return true;
    } catch (const std::exception& e) {
        KVKit::LogManagement::LogError(LogSource(), KVKit::TextFormat::Format(ERROR_ON_SAVE_TEMPLATE, DatabaseName(),
                                                                              rowText, std::string(e.what())));
        connection.Rollback();
        return false;
    }
}

bool KVDatabase::ClearRows(const TableInfo& table) {
    auto& connection = Connection();
    connection.Begin();
    try {
        if (!HasTableNamed(table.Name())) ObjectMapper::CreateOrExtendTable(connection, table);
        ObjectMapper::DeleteAll(connection, table);
        connection.Commit();
        return true;
    } catch (const std::exception& e) {
        KVKit::LogManagement::LogError(LogSource(), KVKit::TextFormat::Format(ERROR_ON_DELETE_ALL_TEMPLATE,
                                                                              DatabaseName(), std::string(e.what())));
        connection.Rollback();
        return false;
    }
}

void KVDatabase::ReadAll(const TableInfo& table, const std::function<void(const SqliteStatement&)>& onRow) {
    if (!HasTableNamed(table.Name())) return;
    ObjectMapper::Run(Connection(), "select * from " + TableInfo::Quote(table.Name()), {}, onRow);
}

bool KVDatabase::HasTableNamed(const std::string& name) { return ObjectMapper::HasTable(Connection(), name); }

void KVDatabase::CreateTableFor(const TableInfo& table) {
    try {
        ObjectMapper::CreateOrExtendTable(Connection(), table);
    } catch (const std::exception& e) {
        KVKit::LogManagement::LogError(LogSource(), KVKit::TextFormat::Format(ERROR_ON_CREATE_TEMPLATE, DatabaseName(),
                                                                              table.Name(), std::string(e.what())));
    }
}

}  // namespace Quintara::Persistence

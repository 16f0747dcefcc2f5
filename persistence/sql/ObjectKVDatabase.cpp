/*
 * Opens a database file whose name and path the caller sets first, either through Init or for
 * reading only.
 */
#include "persistence/sql/ObjectKVDatabase.h"

namespace Quintara::Persistence {

ObjectKVDatabase::~ObjectKVDatabase() { connection_.reset(); }

void ObjectKVDatabase::CreateDB(const std::string& databaseName, const std::string& path) {
    databaseName_ = databaseName;
    dbPath_ = path;
}

void ObjectKVDatabase::OpenReadOnly() {
    if (connection_) return;
    connection_ = std::make_unique<SqliteConnection>(dbPath_, SqliteConnection::Access::ReadOnly);
    everOpened_ = true;
}

bool ObjectKVDatabase::Read(const std::string& query, const std::function<void(const SqliteStatement&)>& onRow) {
    try {
        // Connection() is inside the try, so reading before the file is opened is logged and gives
        // false.
        ObjectMapper::Run(Connection(), query, {}, onRow);
        return true;
    } catch (const std::exception& e) {
        KVKit::LogManagement::LogError(LogSource(), e.what());
        return false;
    }
}

}  // namespace Quintara::Persistence

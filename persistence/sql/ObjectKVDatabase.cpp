#include "persistence/sql/ObjectKVDatabase.h"

namespace KVKit {

ObjectKVDatabase::~ObjectKVDatabase() { connection_.reset(); }

void ObjectKVDatabase::CreateDB(const std::string& databaseName, const std::string& path) {
    databaseName_ = databaseName;
    dbPath_ = path;
}

bool ObjectKVDatabase::Read(const std::string& query,
                            const std::function<void(const Quintara::Persistence::SqliteStatement&)>& onRow) {
    try {
        Quintara::Persistence::ObjectMapper::Run(Connection(), query, {}, onRow);
        return true;
    } catch (const std::exception& e) {
        LogManagement::LogError(LogSource(), e.what(), SourceTypes::Undefined);
        return false;
    }
}

}  // namespace KVKit

/*
 * Keeps JSON texts as rows of the framework database, looked up by key, and reports failures to
 * the log.
 */
#include "persistence/json/KVObjectSerializer.h"

#include "framework/log/LogManagement.h"
#include "persistence/files/KVObjectToDisk.h"
#include "persistence/sql/LibraryDatabase.h"

namespace Quintara::Persistence {

KVObjectSerializer& KVObjectSerializer::Instance() {
    // Built on the first call; the language makes that initialisation thread-safe.
    static KVObjectSerializer instance;
    return instance;
}

void KVObjectSerializer::SaveJson(const std::string& key, const std::string& json) {
    KVObjectToDisk row;
    row.id = key;
    row.data = json;
    // The database is fetched on each call, so one swapped in later, as the tests do, is used at
    // once.
    LibraryDatabase::Instance()->InsertData(row);
}

std::optional<std::string> KVObjectSerializer::LoadJson(const std::string& key) {
    auto row = LibraryDatabase::Instance()->LoadById<KVObjectToDisk>(key);
    // Tells a missing row apart from a row whose text is empty.
    if (!row) return std::nullopt;
    return row->data;
}

void KVObjectSerializer::LogNullObject() {
    KVKit::LogManagement::LogError("KVObjectSerializer", "Object to serialize cannot be null.");
}

void KVObjectSerializer::LogUnreadable(const std::string& key, const std::string& error) {
    KVKit::LogManagement::LogError("KVObjectSerializer", "Stored object '" + key + "' cannot be read: " + error);
}

}  // namespace Quintara::Persistence

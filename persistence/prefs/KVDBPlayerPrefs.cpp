#include "persistence/prefs/KVDBPlayerPrefs.h"

#include "framework/log/LogManagement.h"
#include "persistence/sql/LibraryDatabase.h"

namespace Quintara::Persistence {

void KVDBPlayerPrefs::DeleteValue(const std::string& id) { LibraryDatabase::Instance()->DeleteValue<KVUserPrefs>(id); }

bool KVDBPlayerPrefs::HasKey(const std::string& id) { return LibraryDatabase::Instance()->HasKey<KVUserPrefs>(id); }

std::vector<KVUserPrefs> KVDBPlayerPrefs::GetAllUserPrefs() {
    return LibraryDatabase::Instance()->GetTable<KVUserPrefs>();
}

void KVDBPlayerPrefs::SetRow(const std::string& id, const std::string& json, const std::string& typeName) {
    auto database = LibraryDatabase::Instance();
    // Each write is a durable commit (a sync of the file, milliseconds): a value set again as it is
    // stored (flags the start-up sets at every start) is left alone. An unreadable row is rewritten.
    try {
        const auto stored = database->LoadById<KVUserPrefs>(id);
        if (stored && stored->data == json && stored->objectFullNameType == typeName) return;
    } catch (const std::exception&) {}
    KVUserPrefs row;
    row.id = id;
    row.data = json;
    row.objectFullNameType = typeName;
    database->InsertData(row);
}

std::optional<std::string> KVDBPlayerPrefs::GetData(const std::string& id) {
    auto database = LibraryDatabase::Instance();
    if (!database->HasKey<KVUserPrefs>(id)) return std::nullopt;
    auto row = database->LoadById<KVUserPrefs>(id);
    if (!row) return std::nullopt;
    return row->data;
}

void KVDBPlayerPrefs::LogUnreadable(const std::string& id, const std::string& error) {
    KVKit::LogManagement::LogError("KVDBPlayerPrefs", "Preference '" + id + "' cannot be read: " + error);
}

}  // namespace Quintara::Persistence

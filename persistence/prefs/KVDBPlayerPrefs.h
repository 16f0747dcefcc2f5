/*
 * Supplies the storage primitives that the typed Set, Get and TryGet of IPlayerPrefs call. It
 * keeps no state: each storage call asks LibraryDatabase for its current instance, so a replaced
 * database takes effect at once.
 */
#pragma once
#include "persistence/prefs/IPlayerPrefs.h"

namespace Quintara::Persistence {

// The typed preferences as KVUserPrefs rows of the framework database.
class KVDBPlayerPrefs : public IPlayerPrefs {
public:
    void DeleteValue(const std::string& id) override;
    bool HasKey(const std::string& id) override;
    std::vector<KVUserPrefs> GetAllUserPrefs() override;
    void SetRow(const std::string& id, const std::string& json, const std::string& typeName) override;
    std::optional<std::string> GetData(const std::string& id) override;

protected:
    void LogUnreadable(const std::string& id, const std::string& error) override;
};

}  // namespace Quintara::Persistence

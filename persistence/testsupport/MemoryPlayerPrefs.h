#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "persistence/prefs/IPlayerPrefs.h"

namespace Quintara::Persistence::Testing {

// Typed preferences in memory, with the typed reads of the real ones; `rows` holds each stored
// value's JSON text, for tests that read back or clear what the code stored.
class MemoryPlayerPrefs : public IPlayerPrefs {
public:
    void DeleteValue(const std::string& id) override { rows.erase(id); }
    bool HasKey(const std::string& id) override { return rows.contains(id); }
    std::vector<KVUserPrefs> GetAllUserPrefs() override { return {}; }
    void SetRow(const std::string& id, const std::string& json, const std::string&) override { rows[id] = json; }
    std::optional<std::string> GetData(const std::string& id) override {
        auto found = rows.find(id);
        return found == rows.end() ? std::nullopt : std::optional(found->second);
    }

    std::map<std::string, std::string> rows;

protected:
    void LogUnreadable(const std::string&, const std::string&) override {}
};

}  // namespace Quintara::Persistence::Testing

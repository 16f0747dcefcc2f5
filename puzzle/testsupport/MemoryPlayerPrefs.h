/*
 * Keeps each preference as its JSON text in a map under its id, so a later write replaces the
 * earlier one. Nothing reaches a disk, and the rows go with the object.
 */
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "persistence/prefs/IPlayerPrefs.h"

namespace Quintara::Nonogram::Testing {

// Typed preferences in memory, for tests that read back what the code stored.
class MemoryPlayerPrefs : public Persistence::IPlayerPrefs {
public:
    void DeleteValue(const std::string& id) override { rows_.erase(id); }
    bool HasKey(const std::string& id) override { return rows_.contains(id); }
    // Empty even when rows are stored; read single rows through GetData.
    std::vector<Persistence::KVUserPrefs> GetAllUserPrefs() override { return {}; }
    void SetRow(const std::string& id, const std::string& json, const std::string&) override { rows_[id] = json; }
    std::optional<std::string> GetData(const std::string& id) override {
        auto it = rows_.find(id);
        // A missing row gives no value, which differs from a stored empty text.
        return it == rows_.end() ? std::nullopt : std::optional(it->second);
    }

protected:
    void LogUnreadable(const std::string&, const std::string&) override {}

private:
    std::map<std::string, std::string> rows_;
};

}  // namespace Quintara::Nonogram::Testing

#pragma once
#include <memory>
#include <optional>
#include <string>

namespace Quintara::Persistence {
class IDatabase;
}

namespace Quintara::GameTriggers {

// The stored progress of one condition, keyed by the condition's text id.
struct TriggerConditionRow {
    std::string Id;
    int currentProgress = 0;
    int targetProgress = 0;
};

// Keeps condition progress in the game database, in the table "TriggerConditionProgress"
// (created when missing), so progress survives a restart. Without a database nothing is stored
// and nothing is found. Failures are logged by the database and read as "no row".
class TriggerConditionStore {
public:
    explicit TriggerConditionStore(std::shared_ptr<Persistence::IDatabase> database);

    std::optional<TriggerConditionRow> Find(const std::string& id);
    void Persist(const TriggerConditionRow& row);

    static inline const std::string TableName = "TriggerConditionProgress";

private:
    bool EnsureTable();

    std::shared_ptr<Persistence::IDatabase> database_;
    bool tableReady_ = false;
};

}  // namespace Quintara::GameTriggers

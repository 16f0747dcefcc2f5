/*
 * Keeps one row per condition id in the database handed in. Find and Persist both call EnsureTable
 * first, which issues the create statement once per store object and turns the two into no-ops
 * when there is no database.
 */
#include "startup/triggers/TriggerConditionStore.h"

#include "persistence/sql/IDatabase.h"

namespace Quintara::GameTriggers {

namespace {
const std::string kQuoted = "\"TriggerConditionProgress\"";
}

TriggerConditionStore::TriggerConditionStore(std::shared_ptr<Persistence::IDatabase> database)
    : database_(std::move(database)) {}

bool TriggerConditionStore::EnsureTable() {
    if (!database_) return false;
    // The flag belongs to this object, so a second store over the same database issues the
    // statement again; IF NOT EXISTS lets that pass.
    if (tableReady_) return true;
    database_->ExecuteQuery("CREATE TABLE IF NOT EXISTS " + kQuoted +
                                " (\"Id\" varchar PRIMARY KEY NOT NULL, \"currentProgress\" integer NOT NULL,"
                                " \"targetProgress\" integer NOT NULL)",
                            "[TriggerConditionStore] Could not create the progress table: {0}", {});
    // Whether it worked shows in the reads: a missing table reads as no row.
    tableReady_ = true;
    return true;
}

std::optional<TriggerConditionRow> TriggerConditionStore::Find(const std::string& id) {
    if (!EnsureTable()) return std::nullopt;
    std::optional<TriggerConditionRow> found;
    database_->ReadRows("SELECT \"Id\", \"currentProgress\", \"targetProgress\" FROM " + kQuoted + " WHERE \"Id\" = ?",
                        "[TriggerConditionStore] Could not read a condition: {0}", {Persistence::SqlValue(id)},
                        [&](const Persistence::SqliteStatement& row) {
                            // Id is the primary key, so at most one row can match; the guard would
                            // keep the first.
                            if (found) return;
                            found = TriggerConditionRow{row.GetText(0), static_cast<int>(row.GetInt64(1)),
                                                        static_cast<int>(row.GetInt64(2))};
                        });
    return found;
}

void TriggerConditionStore::Persist(const TriggerConditionRow& row) {
    if (!EnsureTable()) return;
    // REPLACE swaps the whole row of an id already stored, so both numbers must be current in the
    // row handed in.
    database_->ExecuteQuery(
        "INSERT OR REPLACE INTO " + kQuoted + " (\"Id\", \"currentProgress\", \"targetProgress\") VALUES (?, ?, ?)",
        "[TriggerConditionStore] Could not store a condition: {0}",
        {Persistence::SqlValue(row.Id), Persistence::SqlValue(row.currentProgress),
         Persistence::SqlValue(row.targetProgress)});
}

}  // namespace Quintara::GameTriggers

/*
 * Keeps three flags per powerup in one row. The two persist methods read the current row, raise
 * one flag and insert the whole row again, and the queries read through the same lookup. With no
 * database registered, the queries answer false and the writes are dropped.
 */
#include "persistence/dao/PowerupDao.h"

#include "persistence/sql/DatabaseUtils.h"

namespace Quintara::Persistence {

const TableInfo& PowerupDao::Table() {
    static const auto table = Persistence::Table<PowerupDao>("PowerupDao", "Quintara::Persistence::PowerupDao")
                                  .PrimaryKey("Id", &PowerupDao::Id)
                                  .Column("Unlocked", &PowerupDao::Unlocked)
                                  .Column("Used", &PowerupDao::Used)
                                  .Column("TutorialSeen", &PowerupDao::TutorialSeen);
    return table;
}

PowerupDao PowerupDao::GetPowerupDao(Nonogram::PowerupType powerupType) {
    if (auto database = DatabaseUtils::LocateDatabase()) {
        if (auto row = database->GetObjectOrDefault<PowerupDao>("Id", powerupType)) return *row;
    }
    PowerupDao row;
    // The default Id is a real powerup, ScatterReveal, so without this line a later insert would
    // land on that powerup's row.
    row.Id = powerupType;
    return row;
}

void PowerupDao::PersistPowerupUsed(Nonogram::PowerupType powerupType) {
    // Start from the stored row: inserting a fresh one would write false over Unlocked and
    // TutorialSeen.
    PowerupDao row = GetPowerupDao(powerupType);
    row.Used = true;
    if (auto database = DatabaseUtils::LocateDatabase()) database->InsertData(row);
}

bool PowerupDao::WasPowerupUsed(Nonogram::PowerupType powerupType) { return GetPowerupDao(powerupType).Used; }

void PowerupDao::PersistPowerupTutorialSeen(Nonogram::PowerupType powerupType) {
    PowerupDao row = GetPowerupDao(powerupType);
    row.TutorialSeen = true;
    if (auto database = DatabaseUtils::LocateDatabase()) database->InsertData(row);
}

bool PowerupDao::WasPowerupTutorialSeen(Nonogram::PowerupType powerupType) {
    return GetPowerupDao(powerupType).TutorialSeen;
}

}  // namespace Quintara::Persistence

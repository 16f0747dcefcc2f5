#pragma once
#include "persistence/dao/PowerupType.h"
#include "persistence/sql/IDatabase.h"

namespace Quintara::Persistence {

// One row per powerup type. The operations use the game's registered database.
class PowerupDao {
public:
    Nonogram::PowerupType Id = Nonogram::PowerupType::ScatterReveal;
    bool Unlocked = false;
    bool Used = false;
    bool TutorialSeen = false;

    static const TableInfo& Table();

    // The stored row, or a new unsaved one with all flags false.
    static PowerupDao GetPowerupDao(Nonogram::PowerupType powerupType);
    static void PersistPowerupUsed(Nonogram::PowerupType powerupType);
    static bool WasPowerupUsed(Nonogram::PowerupType powerupType);
    static void PersistPowerupTutorialSeen(Nonogram::PowerupType powerupType);
    static bool WasPowerupTutorialSeen(Nonogram::PowerupType powerupType);
};

}  // namespace Quintara::Persistence

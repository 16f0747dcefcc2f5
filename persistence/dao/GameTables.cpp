/*
 * Gathers the descriptions of the game's row types into one ordered list. Each entry comes from a
 * Table() function that keeps its description in a function-local static, so the first call here
 * builds whatever has not been built yet and later calls reuse the same objects.
 */
#include "persistence/dao/GameTables.h"

#include "persistence/dao/CompletedOnboardingDao.h"
#include "persistence/dao/CompletedSurveyDao.h"
#include "persistence/dao/DailyBoughtDao.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/dao/NewsEntryDao.h"
#include "persistence/dao/NonogramStatisticsDao.h"
#include "persistence/dao/PackProgressDao.h"
#include "persistence/dao/PackVipBundleOfferDao.h"
#include "persistence/dao/PackageRewardDao.h"
#include "persistence/dao/PersistenceMigratedDao.h"
#include "persistence/dao/PowerupDao.h"
#include "persistence/dao/SurpriseLevelsDao.h"
#include "persistence/dao/TriggerConditionDao.h"
#include "persistence/dao/VipLifetimeOfferDao.h"
#include "persistence/dao/WhatsNewSeenDao.h"

namespace Quintara::Persistence {

// The pointers stay valid until the program's static objects are destroyed, so callers may keep
// them but never free them.
std::vector<const TableInfo*> GameTables::All() {
    return {&VipLifetimeOfferDao::Table(), &NonogramStatisticsDao::Table(), &LevelProgressDao::Table(),
            &LevelSaveStateDao::Table(),   &PackProgressDao::Table(),       &PersistenceMigratedDao::Table(),
            &PowerupDao::Table(),          &TriggerConditionDao::Table(),   &CompletedOnboardingDao::Table(),
            &CompletedSurveyDao::Table(),  &WhatsNewSeenDao::Table(),       &DailyBoughtDao::Table(),
            &SurpriseLevelsDao::Table(),   &NewsEntryDao::Table(),          &PackVipBundleOfferDao::Table(),
            &PackageRewardDao::Table()};
}

}  // namespace Quintara::Persistence

/*
 * Builds the list of table descriptions for the game's database by asking each row type for its
 * own. The result is a fresh vector on every call, but the pointers in it lead to the objects the
 * Table() functions return by reference, so the caller borrows them and must not delete them.
 */
#include "persistence/GameTables.h"

#include "persistence/CompletedOnboardingDao.h"
#include "persistence/CompletedSurveyDao.h"
#include "persistence/DailyBoughtDao.h"
#include "persistence/LevelProgressDao.h"
#include "persistence/LevelSaveStateDao.h"
#include "persistence/NewsEntryDao.h"
#include "persistence/NonogramStatisticsDao.h"
#include "persistence/PackProgressDao.h"
#include "persistence/PackVipBundleOfferDao.h"
#include "persistence/PackageRewardDao.h"
#include "persistence/PersistenceMigratedDao.h"
#include "persistence/PowerupDao.h"
#include "persistence/SurpriseLevelsDao.h"
#include "persistence/TriggerConditionDao.h"
#include "persistence/VipLifetimeOfferDao.h"
#include "persistence/WhatsNewSeenDao.h"

namespace Quintara::Persistence {

std::vector<const TableInfo*> GameTables::All() {
    // The order of this list is part of the result. A new row type needs both its include above
    // and an entry here.
    return {&VipLifetimeOfferDao::Table(),   &NonogramStatisticsDao::Table(), &LevelProgressDao::Table(),
            &LevelSaveStateDao::Table(),     &PackProgressDao::Table(),       &PersistenceMigratedDao::Table(),
            &PowerupDao::Table(),            &TriggerConditionDao::Table(),   &CompletedOnboardingDao::Table(),
            &CompletedSurveyDao::Table(),    &WhatsNewSeenDao::Table(),       &DailyBoughtDao::Table(),
            &SurpriseLevelsDao::Table(),     &NewsEntryDao::Table(),          &PackVipBundleOfferDao::Table(),
            &PackageRewardDao::Table()};
}

}  // namespace Quintara::Persistence

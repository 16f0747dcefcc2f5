/*
 * Maps the migrated settings, such as locale, privacy answers and toggles, to a table with one
 * column per setting.
 */
#include "persistence/dao/PersistenceMigratedDao.h"

namespace Quintara::Persistence {

const TableInfo& PersistenceMigratedDao::Table() {
    // Unlike the game's other tables, this one declares no primary key, so the mapping offers no
    // key column by which to look up or tell apart its rows.
    static const auto table = Persistence::Table<PersistenceMigratedDao>(
                                  "PersistenceMigratedDao", "Quintara::Persistence::PersistenceMigratedDao")
                                  .Column("Locale", &PersistenceMigratedDao::Locale)
                                  .Column("LocaleFallback", &PersistenceMigratedDao::LocaleFallback)
                                  .Column("PrivacyHasUserConsent", &PersistenceMigratedDao::PrivacyHasUserConsent)
                                  .Column("PrivacyHasUserResponse", &PersistenceMigratedDao::PrivacyHasUserResponse)
                                  .Column("UserInfo", &PersistenceMigratedDao::UserInfo)
                                  .Column("CloudSaveSync", &PersistenceMigratedDao::CloudSaveSync)
                                  .Column("Toggles", &PersistenceMigratedDao::Toggles);
    return table;
}

}  // namespace Quintara::Persistence

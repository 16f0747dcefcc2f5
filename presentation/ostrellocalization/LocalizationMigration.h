#pragma once

namespace OstrelLocalization::Persistence {

// Moves the language chosen in the older language database ("LocalizationDB.db" in the
// persistent data folder) into the "CurrentLanguage" player preference. The file is only read.
class LocalizationMigration {
public:
    static constexpr const char* DATABASE_FILE = "LocalizationDB.db";

    // A missing file or table is logged as information and changes nothing.
    static void MigrateCurrentLanguageFromDatabaseToPlayerPrefs();
};

}  // namespace OstrelLocalization::Persistence

/*
 * Copies the language choice from the older SQLite file into the player preference that
 * Localization reads. To have an effect on the first texts it must run before the current language
 * is first resolved.
 */
#include "presentation/ostrellocalization/LocalizationMigration.h"

#include <sqlite3.h>

#include <memory>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "persistence/sql/SqliteConnection.h"
#include "presentation/ostrellocalization/Localization.h"
#include "presentation/ostrellocalization/LocalizationDao.h"

namespace OstrelLocalization::Persistence {

namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

std::optional<UI::LocalizationDao> ReadRow(sqlite3* db) {
    Quintara::Persistence::SqliteStatement statement(
        db, "select \"CurrentLanguage\" from LocalizationDao where DatabaseInstance = ?");
    statement.BindInt64(1, 1);
    // No row is not an error: the preference is then left alone.
    if (!statement.Step()) return std::nullopt;
    UI::LocalizationDao row;
    row.DatabaseInstance = 1;
    row.CurrentLanguage = statement.GetText(0);
    return row;
}

}  // namespace

void LocalizationMigration::MigrateCurrentLanguageFromDatabaseToPlayerPrefs() {
    const auto path = Engine::Application::PersistentDataPath() / DATABASE_FILE;
    try {
        sqlite3* raw = nullptr;
        // Read-only mode without the create flag makes a missing file an error instead of creating
        // an empty one.
        const int code = sqlite3_open_v2(path.string().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        // Owned before the code is checked, because SQLite usually hands out a handle that needs
        // closing even when opening fails.
        std::unique_ptr<sqlite3, CloseDatabase> db(raw);
        if (code != SQLITE_OK) throw Quintara::Persistence::SqliteError(sqlite3_errstr(code), code);
        // A row found here replaces any preference already stored, on each run.
        if (const auto row = ReadRow(db.get()))
            Engine::PlayerPrefs::SetString(UI::Localization::CURRENT_LANGUAGE_PREF_KEY, row->CurrentLanguage);
    } catch (const Quintara::Persistence::SqliteError&) {
        Engine::Debug::Log("LocalizationDB not found, migration is not needed");
    }
}

}  // namespace OstrelLocalization::Persistence

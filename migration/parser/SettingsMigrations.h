#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/credits/ICredits.h"
#include "framework/async/Task.h"
#include "framework/time/DateTime.h"
#include "migration/legacy/LegacyDatabaseFiles.h"
#include "migration/legacy/MigrationReport.h"
#include "migration/parser/RowMigrations.h"
#include "persistence/dao/DailyBoughtDao.h"

namespace Quintara::Migration {

// The credits of the previous generation's credits document. Values are read in the invariant
// culture; one that does not parse is reported and leaves its credit as it is.
class CreditsMigration {
public:
    static const std::vector<std::string>& creditsToBeParsed();
    static constexpr const char* UnparsableCreditMessage =
        "Attempted to parse unparsable value: '{0}' for credit '{1}'";

    static JsonHelper::Node GetCreditsJson(const LegacyDatabaseFiles& source);
    // Sets each listed credit to the legacy value, rounded half to even.
    static void MigrateCredits(const LegacyDatabaseFiles& source, Economy::ICredits& credits);
    // Raises each listed credit but the soft currency to the legacy value where that is larger.
    static void AmalgamateCredits(const LegacyDatabaseFiles& source, Economy::ICredits& credits);
};

// The privacy consent of the previous generation. A save that holds no answer leaves the consent
// not answered; an answer that is not a boolean is reported and changes nothing.
class GDPRConsentMigration {
public:
    static void Migrate(const LegacyFields& persistenceSource, const std::function<void(bool)>& setConsent);
};

// The previous generation's settings fields as one PersistenceMigratedDao row; the language
// becomes the current one when it is loaded (setLanguage decides).
class PersistenceMigratedMigration {
public:
    static void Migrate(const LegacyFields& dataSource, const Database& database,
                        const std::function<void(const std::string&)>& setLanguage, MigrationReport& report);
};

// The daily levels bought in the previous generation, kept as intermediate rows until the daily
// campaign can mark them bought.
class DailyBoughtMigration {
public:
    static void GenerateIntermediaryData(const LegacyFields& persistenceSource, const Database& database,
                                         MigrationReport& report);
    static std::vector<Persistence::DailyBoughtDao> GenerateDailyBoughtList(const LegacyFields& persistenceSource,
                                                                            MigrationReport& report);
    static JsonHelper::Node GetDailiesBought(const LegacyFields& persistenceSource);
    // The date of a legacy day id: its first three runs of digits as year, month and day;
    // std::invalid_argument when it holds no such date.
    static KVKit::DateTime GetDailyLegacySaveId(const std::string& id);
    // Marks every intermediate day bought on the daily campaign (nothing spent), then empties the
    // table. Any failure (no daily campaign, a day without its level) ends it before the table is
    // emptied, so the next start replays again.
    static KVKit::Task<void> Migrate(const Database& database, MigrationReport& report);
};

}  // namespace Quintara::Migration

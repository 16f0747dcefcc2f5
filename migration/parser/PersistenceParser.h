#pragma once
#include <functional>
#include <memory>
#include <string>

#include "economy/credits/ICredits.h"
#include "framework/async/Task.h"
#include "migration/legacy/LegacyDatabaseFiles.h"
#include "migration/legacy/MigrationReport.h"
#include "migration/parser/RowMigrations.h"

namespace Quintara::Migration {

// What the conversion reaches outside the save: the credit store, the privacy consent, the
// current language, whether a package's credit is held. Empty members are skipped (no credit
// store: no credits are carried over).
struct ParserServices {
    std::shared_ptr<Economy::ICredits> credits;
    std::function<void(bool)> setConsent;
    std::function<void(const std::string&)> setLanguage;
    PackProgressDaoMigration::PackageOwned packageOwned;
    std::shared_ptr<MigrationReport> report = std::make_shared<MigrationReport>();
};

// The conversion of one legacy save into today's data as a fixed series of steps, each announced
// with its task text. Rows go to the deferred insert queue for `database`; a step that fails ends
// the operation with its failure and the later steps do not run.
class PersistenceParser {
public:
    PersistenceParser() = delete;

    static KVKit::Task<void> MigrateCredits(const LegacyDatabaseFiles& source, const ParserServices& services);
    static KVKit::Task<void> MigrateDatabase(const LegacyDatabaseFiles& source, Database database,
                                             const ParserServices& services);
    static KVKit::Task<void> MigratePersistence(const LegacyDatabaseFiles& source, Database database,
                                                const ParserServices& services);
    // Merges level and package progress and the credits (never lowering today's values).
    static KVKit::Task<void> AmalgamatePersitence(const LegacyDatabaseFiles& source, Database database,
                                                  const ParserServices& services);
};

}  // namespace Quintara::Migration

/*
 * Runs the steps of a legacy save conversion in a fixed order, handing each one the part of the
 * save it reads. TablesCache holds the JSON documents that become progress rows, while
 * PersistenceCache holds single fields for consent, language and daily purchases. Onboarding is
 * the step here that takes both. The step functions are plain calls between awaits, so each
 * finishes before the next task text is reported. The four entry points do not call one another,
 * so their order is up to the caller.
 */
#include "migration/parser/PersistenceParser.h"

#include "migration/parser/SettingsMigrations.h"
#include "startup/boot/GameInitialization.h"

namespace Quintara::Migration {
namespace {

using Initialization::GameInitialization;

}  // namespace

// The references are kept across the await, so source and services have to outlive the returned
// task.
KVKit::Task<void> PersistenceParser::MigrateCredits(const LegacyDatabaseFiles& source, const ParserServices& services) {
    co_await GameInitialization::ReportCurrentTask("Migration: Credits");
    // Without a credit store the task text is still reported, but no credits are read.
    if (services.credits) CreditsMigration::MigrateCredits(source, *services.credits);
}

KVKit::Task<void> PersistenceParser::MigrateDatabase(const LegacyDatabaseFiles& source, Database database,
                                                     const ParserServices& services) {
    const auto& documents = source.TablesCache;
    co_await GameInitialization::ReportCurrentTask("Migration: Level Save State");
    LevelSaveStateMigration::Migrate(documents, database);
    co_await GameInitialization::ReportCurrentTask("Migration: Level Progress");
    LevelProgressDaoMigration::Migrate(documents, database);
    co_await GameInitialization::ReportCurrentTask("Migration: Powerup");
    PowerupDaoMigration::Migrate(documents, database);
    co_await GameInitialization::ReportCurrentTask("Migration: Pack Progress");
    // Only this step needs packageOwned, because the pack documents do not supply the bought flag.
    PackProgressDaoMigration::Migrate(documents, database, services.packageOwned);
    co_await GameInitialization::ReportCurrentTask("Migration: Survey");
    CompletedSurveyMigration::Migrate(documents, database);
    co_await GameInitialization::ReportCurrentTask("Migration: Onboarding");
    CompletedOnboardingMigration::Migrate(documents, source.PersistenceCache, database);
    co_await GameInitialization::ReportCurrentTask("Migration: Whats New");
    WhatsNewSeenMigration::Migrate(documents, database);
}

KVKit::Task<void> PersistenceParser::MigratePersistence(const LegacyDatabaseFiles& source, Database database,
                                                        const ParserServices& services) {
    const auto& fields = source.PersistenceCache;
    co_await GameInitialization::ReportCurrentTask("Migration: GDPR");
    GDPRConsentMigration::Migrate(fields, services.setConsent);
    co_await GameInitialization::ReportCurrentTask("Migration: Persistence");
    // The report is dereferenced unchecked here and below, so a caller that replaces the default
    // report must not set it to null.
    PersistenceMigratedMigration::Migrate(fields, database, services.setLanguage, *services.report);
    co_await GameInitialization::ReportCurrentTask("Migration: Daily Intermediary");
    DailyBoughtMigration::GenerateIntermediaryData(fields, database, *services.report);
}

// Covers only levels, packs and credits; boards, powerups, surveys and onboarding have no merge
// step here.
KVKit::Task<void> PersistenceParser::AmalgamatePersitence(const LegacyDatabaseFiles& source, Database database,
                                                          const ParserServices& services) {
    co_await GameInitialization::ReportCurrentTask("Amalgamating: Levels Completion");
    LevelProgressDaoMigration::Amalgamate(source.TablesCache, database);
    co_await GameInitialization::ReportCurrentTask("Amalgamating: Packs Completion");
    PackProgressDaoMigration::Amalgamate(source.TablesCache, database, services.packageOwned);
    co_await GameInitialization::ReportCurrentTask("Amalgamating: Credits");
    if (services.credits) CreditsMigration::AmalgamateCredits(source, *services.credits);
}

}  // namespace Quintara::Migration

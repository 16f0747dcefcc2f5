/*
 * Turns one old save into a side of a save conflict and, when that side is applied, into a staged
 * database with staged settings. The constructor converts the cached tables just to count
 * completed levels and packs, which is what the conflict compares. ApplySave converts again for
 * real, sending rows to the staged database and credits, consent and language into a shared
 * StagedMigration. That object stays reachable through Staged() until it is swapped in or
 * discarded, and the destructor discards it too.
 */
#include "migration/coordinator/LegacySolveConflictFile.h"

#include "economy/softcurrency/PackageCredits.h"
#include "migration/coordinator/MigrationCoordinator.h"
#include "persistence/dao/GameTables.h"
#include "persistence/files/PersistentDataFolder.h"

namespace Quintara::Migration {
namespace {

// Records the credits the conversion sets instead of setting them; reads today's values.
class StagingCredits : public Economy::ICredits {
public:
    StagingCredits(std::shared_ptr<Economy::ICredits> liveCredits, std::shared_ptr<StagedMigration> target)
        : live_(std::move(liveCredits)), staged_(std::move(target)) {}
    void ForcePersist() override {}
    std::vector<std::string> CreditKeys() const override {
        return live_ ? live_->CreditKeys() : std::vector<std::string>{};
    }
    // A staged value hides the live one, so later conversion steps see the credits as they will
    // be. With 50 live and 80 staged this returns 80; with neither it returns 0.
    double GetCreditValue(const std::string& name) const override {
        const auto found = staged_->credits.find(name);
        if (found != staged_->credits.end()) return found->second;
        return live_ ? live_->GetCreditValue(name) : 0;
    }
    // Changes by amount are dropped; only SetCredits reaches the staged map. A conversion step
    // that added credits instead of setting them would leave no trace.
    void AddCredits(const std::string&, double, const std::string&) override {}
    void AddCredits(const CreditMap&, const std::string&) override {}
    void SubtractCredits(const std::string&, double, const std::string&) override {}
    void SubtractCredits(const CreditMap&, const std::string&) override {}
    void SetCredits(const std::string& name, double value, const std::string&) override {
        staged_->credits[name] = value;
    }
    bool ExchangeCredits(const CreditMap&, const CreditMap&, const std::string&) override { return false; }
    bool PlayerHasCredits(const CreditMap*) const override { return false; }

private:
    std::shared_ptr<Economy::ICredits> live_;
    std::shared_ptr<StagedMigration> staged_;
};

int CountCompleted(const auto& rows) {
    int count = 0;
    for (const auto& row : rows)
        if (row.Completed) ++count;
    return count;
}

}  // namespace

// Closes the database before deleting its file. The journal goes too, since SQLite could otherwise
// apply a leftover one to a new database at the same path. The error_code overloads make a missing
// file harmless, so repeated calls are fine. The path is kept, and each side uses the same file
// name, so only one side may be staged at a time.
void StagedMigration::Discard() {
    if (database) database->Dispose();
    database.reset();
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::remove(path.string() + "-journal", ec);
}

LegacySolveConflictFile::LegacySolveConflictFile(std::shared_ptr<LegacyDatabaseFiles> legacy,
                                                 KVKit::DateTime lastPlayed, ParserServices services)
    : legacyDatabase(std::move(legacy)), services_(std::move(services)), lastPlayedTime_(lastPlayed) {
    // Needs TablesCache to be filled already, so the legacy files must be read before this object
    // is built.
    levelProgression_ =
        CountCompleted(LevelProgressDaoMigration::ConvertToLevelProgressDao(legacyDatabase->TablesCache));
    packProgression_ = CountCompleted(PackProgressDaoMigration::ConvertToPackProgressDao(
        legacyDatabase->TablesCache, [](const std::string&) { return false; }));
    MigrationCoordinator::Report().Log(
        "[LegacySolveConflictFile] -> Level Progression: " + std::to_string(levelProgression_) +
        ", PackProgression: " + std::to_string(packProgression_));
}

LegacySolveConflictFile::~LegacySolveConflictFile() {
    Dispose();
    if (staged_) staged_->Discard();
}

KVKit::Task<void> LegacySolveConflictFile::ApplySave() {
    // A second call drops the first result before it builds a new one.
    if (staged_) staged_->Discard();
    auto staged = std::make_shared<StagedMigration>();
    staged->path = Persistence::PersistentDataFolder::Get() / StagedDatabaseName;
    // Published before any conversion runs, so that if a step below throws, the owner can still
    // find the half-filled database and delete it.
    staged_ = staged;
    // A staged file left by an interrupted start-up is started again from nothing.
    staged->Discard();
    staged->database = std::make_shared<Persistence::SQLDatabase>("GamePersistenceMigrating", staged->path.string(),
                                                                  Persistence::GameTables::All());
    // Works on a copy: services_ keeps the live credits and hooks, so a repeated call does not
    // stack one staging layer on another.
    ParserServices services = services_;
    const auto liveCredits = services_.credits;
    services.credits = std::make_shared<StagingCredits>(liveCredits, staged);
    services.setConsent = [staged](bool value) { staged->consent = value; };
    services.setLanguage = [staged](const std::string& language) { staged->language = language; };
    // A package is bought when the credit the save brings, or today's, is above zero.
    services.packageOwned = [credits = services.credits](const std::string& packageId) {
        return Economy::PackageCredits::IsCreditAboveZero(packageId, credits.get());
    };
    // Credits come first because packageOwned reads them through the staging layer; a later step
    // that asks before they are staged would see only today's purchases.
    co_await PersistenceParser::MigrateCredits(*legacyDatabase, services);
    co_await PersistenceParser::MigrateDatabase(*legacyDatabase, staged->database, services);
    co_await PersistenceParser::MigratePersistence(*legacyDatabase, staged->database, services);
    // Reached only on success. After a throw the old files stay open until Dispose or the
    // destructor closes them.
    Dispose();
}

void LegacySolveConflictFile::Dispose() {
    if (legacyDatabase) legacyDatabase->Dispose();
}

}  // namespace Quintara::Migration

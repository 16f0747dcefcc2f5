#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/time/DateTime.h"
#include "migration/legacy/LegacyDatabaseFiles.h"
#include "migration/parser/PersistenceParser.h"
#include "persistence/sql/SQLDatabase.h"
#include "startup/services/ISolveConflictFile.h"

namespace Quintara::Migration {

// What applying an old save has converted and not yet made the game's: a staged database beside
// the game's, holding every converted row once the insert queue has run, and the credits, consent
// and language to set when the staged database takes the game database's place.
struct StagedMigration {
    std::shared_ptr<Persistence::SQLDatabase> database;
    std::filesystem::path path;
    std::map<std::string, double> credits;
    std::optional<bool> consent;
    std::optional<std::string> language;

    // Closes and deletes the staged database.
    void Discard();
};

// One copy of the previous generation's save as a side of a save conflict. Applying it converts
// the save into a staged database first; the game's data is replaced only when the coordinator
// swaps the staged database in, after every row was written.
class LegacySolveConflictFile : public Initialization::ISolveConflictFile {
public:
    // Shorter than the game database's name, so it fits wherever that one does.
    static constexpr const char* StagedDatabaseName = "GameMigrating.db";

    LegacySolveConflictFile(std::shared_ptr<LegacyDatabaseFiles> legacyDatabase, KVKit::DateTime lastPlayed,
                            ParserServices services);
    ~LegacySolveConflictFile() override;

    int32_t LevelProgression() const override { return levelProgression_; }
    int32_t PackProgression() const override { return packProgression_; }
    KVKit::DateTime lastPlayedTime() const override { return lastPlayedTime_; }
    // Converts the save into a new staged database (its rows queued on the insert queue); the
    // game database is not touched. Fails with the conversion's failure.
    KVKit::Task<void> ApplySave() override;
    void Dispose() override;

    // What ApplySave converted; empty before it.
    const std::shared_ptr<StagedMigration>& Staged() const { return staged_; }

    std::shared_ptr<LegacyDatabaseFiles> legacyDatabase;

private:
    ParserServices services_;
    int32_t levelProgression_ = 0;
    int32_t packProgression_ = 0;
    KVKit::DateTime lastPlayedTime_;
    std::shared_ptr<StagedMigration> staged_;
};

}  // namespace Quintara::Migration

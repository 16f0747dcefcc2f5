#pragma once
#include <memory>

#include "persistence/sql/IDatabase.h"
#include "startup/services/ISolveConflictFile.h"

namespace Quintara::Initialization {

// The side of a conflict over a current-format game database: the game database service itself
// (the local side) or a temporary copy taken out of an archive (the remote side), which Dispose
// closes and deletes.
class BraskSolveConflictFile : public ISolveConflictFile {
public:
    // Counts the completed level-progress and pack-progress rows of the database. Throws
    // ArgumentNullException naming "database".
    BraskSolveConflictFile(std::shared_ptr<Persistence::IDatabase> database, KVKit::DateTime lastPlayed);
    ~BraskSolveConflictFile() override;

    int32_t LevelProgression() const override { return levelProgression_; }
    int32_t PackProgression() const override { return packProgression_; }
    KVKit::DateTime lastPlayedTime() const override { return lastPlayedTime_; }
    // Nothing for the game database service; otherwise the game database is rewritten with this
    // side's bytes. Fails with the error of the rewrite.
    KVKit::Task<void> ApplySave() override;
    void Dispose() override;

    // True when this side reads the game database service itself.
    bool IsLiveDatabase() const;

    std::shared_ptr<Persistence::IDatabase> braskDatabase;

private:
    int32_t levelProgression_ = 0;
    int32_t packProgression_ = 0;
    KVKit::DateTime lastPlayedTime_;
    bool disposed_ = false;
};

}  // namespace Quintara::Initialization

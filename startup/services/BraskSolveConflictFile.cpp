/*
 * Wraps one database as a side of a save conflict, taking its progress counts at construction so
 * that later comparisons need no queries. Whether that database is the one registered in
 * GameServices steers the rest: a live side has nothing to apply and is left open, while any other
 * side overwrites the game database with its bytes and is closed and deleted on Dispose. ApplySave
 * has to come before Dispose, which ends a side's use for good.
 */
#include "startup/services/BraskSolveConflictFile.h"

#include "engine/core/Debug.h"
#include "framework/errors/ArgumentNullException.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/PackProgressDao.h"
#include "startup/services/GameServices.h"

namespace Quintara::Initialization {

namespace {

std::shared_ptr<Persistence::IDatabase> GameDatabase() {
    return ServiceLocator::GameServices::GetService<Persistence::IDatabase>();
}

}  // namespace

BraskSolveConflictFile::BraskSolveConflictFile(std::shared_ptr<Persistence::IDatabase> database,
                                               KVKit::DateTime lastPlayed)
    : braskDatabase(std::move(database)), lastPlayedTime_(lastPlayed) {
    if (!braskDatabase) throw KVKit::ArgumentNullException("database");
    // Decided once: a side may be let go of while the service locator itself is being emptied.
    isLive_ = braskDatabase == GameDatabase();
    // Both counts are copied out here, so they stay readable after Dispose has dropped the
    // database.
    levelProgression_ = Persistence::LevelProgressDao::GetCompletedCount(*braskDatabase);
    packProgression_ = Persistence::PackProgressDao::GetCompletedCount(*braskDatabase);
    Engine::Debug::Log("[BraskSolveConflictFile] -> Level Progression: " + std::to_string(levelProgression_) +
                       ", PackProgression: " + std::to_string(packProgression_));
}

BraskSolveConflictFile::~BraskSolveConflictFile() { Dispose(); }

bool BraskSolveConflictFile::IsLiveDatabase() const { return isLive_; }

KVKit::Task<void> BraskSolveConflictFile::ApplySave() {
    // Checked first because Dispose resets braskDatabase for a copy, and the GetBytes call below
    // would then dereference null.
    if (disposed_)
        return KVKit::Task<void>::FromException(
            std::make_exception_ptr(std::runtime_error("The conflict side was disposed before it was applied.")));
    if (IsLiveDatabase()) return KVKit::Task<void>::FromResult();
    // Looked up at the time of the call, so the bytes go to whichever database is registered now.
    auto game = GameDatabase();
    if (!game)
        return KVKit::Task<void>::FromException(
            std::make_exception_ptr(std::runtime_error("There is no game database to apply the save to.")));
    try {
        if (!game->RewriteDatabase(braskDatabase->GetBytes()))
            throw std::runtime_error("The game database could not be rewritten.");
    } catch (...) {
        return KVKit::Task<void>::FromException(std::current_exception());
    }
    return KVKit::Task<void>::FromResult();
}

void BraskSolveConflictFile::Dispose() {
    if (disposed_) return;
    // Set before the work below, so the destructor's own call does nothing after an explicit
    // Dispose.
    disposed_ = true;
    // The local side wraps the live game database, which stays.
    if (!braskDatabase || IsLiveDatabase()) return;
    braskDatabase->Dispose();
    braskDatabase->DeleteDatabaseFile();
    braskDatabase.reset();
}

}  // namespace Quintara::Initialization

/*
 * Names the game database as the save file and settles conflicts between the local save and a
 * remote archive. ResolveSaveConflict wraps both databases as sides and compares them; equal
 * sides, a missing popup opener or a failure to load settle the promise at once. Otherwise the
 * popup receives a SolveConflict callback, and the promise stays pending until that callback runs
 * and Answer resolves it. The remote side is a temporary copy, so each of these outcomes disposes
 * it before the promise resolves.
 */
#include "startup/services/GameSaveInformation.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Debug.h"
#include "framework/errors/ExceptionText.h"
#include "framework/errors/KVException.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/PackProgressDao.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/sql/DatabaseUtils.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/services/BraskSolveConflictFile.h"
#include "startup/services/GameServices.h"

namespace Quintara::Initialization {

namespace {

using Persistence::CloudSaveConflictResult;
using Persistence::CloudSaveConflictSolution;
using ResultPromise = KVKit::Promise<std::shared_ptr<CloudSaveConflictResult>>;
using ServiceLocator::GameServices;

// A save without a header gets a default DateTime instead of a null dereference.
KVKit::DateTime TimestampOf(const Persistence::SaveFile& save) {
    return save.Header ? save.Header->UtcTimestamp : KVKit::DateTime{};
}

// After the player's answer: the loading overlay again, then the answer, marked as the player's.
KVKit::Task<void> Answer(ResultPromise promise, CloudSaveConflictSolution solution) {
    if (auto loading = GameServices::GetService<SceneManagement::ILoadingIndicator>()) {
        // A failing overlay is only logged: an exception escaping here would skip the Resolve
        // below and leave the caller waiting forever.
        try {
            auto shown = loading->InSceneActionLoading();
            co_await shown;
        } catch (...) {
            Engine::Debug::LogWarning("[GameSaveInformation] The loading overlay did not show: " +
                                      KVKit::ExceptionText::Message(std::current_exception()));
        }
    }
    promise.Resolve(std::make_shared<CloudSaveConflictResult>(solution, true));
}

}  // namespace

void GameSaveInformation::SetConflictPopupOpener(ConflictPopupOpener opener) { opener_ = std::move(opener); }

void GameSaveInformation::ResetForTesting() { opener_ = nullptr; }

GameSaveInformation::GameSaveInformation() : databasePath_(Persistence::DatabaseUtils::GamePersistenceDBPath()) {
    std::error_code error;
    // With an error_code, exists returns false instead of throwing when the path cannot be
    // queried. Append mode then keeps the contents of a file that is there after all.
    if (std::filesystem::exists(databasePath_, error)) return;
    // An empty file is a valid new SQLite database; the game database fills in its tables.
    std::ofstream file(databasePath_, std::ios::binary | std::ios::app);
    if (!file) Engine::Debug::LogError("[GameSaveInformation] Cannot create " + databasePath_);
}

std::string GameSaveInformation::GetGameInformation() {
    std::string text;
    for (const auto& row : Persistence::KVPlayerPrefs::GetAllUserPrefs())
        text += "[ " + row.id + ", " + row.data + " ]\n";
    return text;
}

std::shared_ptr<std::vector<std::string>> GameSaveInformation::GetFilesPathsToSave() {
    return std::make_shared<std::vector<std::string>>(std::vector<std::string>{databasePath_});
}

ResultPromise GameSaveInformation::ResolveSaveConflict(const Persistence::SaveFile& local,
                                                       const Persistence::SaveFile& remote) {
    ResultPromise promise;
    std::shared_ptr<ISolveConflictFile> localSide;
    std::shared_ptr<ISolveConflictFile> remoteSide;
    try {
        auto game = GameServices::GetService<Persistence::IDatabase>();
        if (!game)
            throw KVKit::KVException("There is no game database to compare.", KVKit::KVStatusCode::ERROR_OPERATION);
        // This wraps the registered database, so disposing the side never closes it; that is why
        // the paths below dispose only remoteSide.
        localSide = std::make_shared<BraskSolveConflictFile>(game, TimestampOf(local));
        // The two tables passed are the ones whose completed rows BraskSolveConflictFile counts.
        std::shared_ptr<Persistence::IDatabase> copy = Persistence::DatabaseUtils::LoadSaveFileDatabase(
            Persistence::DatabaseUtils::GamePersistenceDB, remote, RemoteTempName,
            {&Persistence::LevelProgressDao::Table(), &Persistence::PackProgressDao::Table()});
        if (!copy) throw KVKit::KVException(NO_REMOTE_DATABASE, KVKit::KVStatusCode::ERROR_OPERATION);
        remoteSide = std::make_shared<BraskSolveConflictFile>(copy, TimestampOf(remote));
    } catch (...) {
        if (remoteSide) remoteSide->Dispose();
        promise.Reject(std::current_exception());
        return promise;
    }

    auto comparer = std::make_shared<SaveConflictComparer>(localSide, remoteSide);
    if (!comparer->HasConflict()) {
        remoteSide->Dispose();
        promise.Resolve(std::make_shared<CloudSaveConflictResult>(CloudSaveConflictSolution::Ignore, false));
        return promise;
    }
    if (!opener_) {
        // Never leave the sync waiting for a popup that cannot come.
        Engine::Debug::LogError(std::string("[GameSaveInformation] ") + NO_CONFLICT_POPUP);
        remoteSide->Dispose();
        promise.Resolve(std::make_shared<CloudSaveConflictResult>(CloudSaveConflictSolution::Cancel, false));
        return promise;
    }

    auto arguments = std::make_shared<SolveSaveConflictSceneArguments>();
    arguments->ConflictComparer = comparer;
    // Shared through a pointer so that every copy of the callback sees the same flag; a plain
    // captured bool would be separate in each copy.
    auto answered = std::make_shared<bool>(false);
    arguments->SolveConflict = [promise, remoteSide, answered](CloudSaveConflictSolution solution) {
        if (*answered) return;  // one answer per conflict
        *answered = true;
        // From here on the remote side's ApplySave fails, so a caller that wants the remote save
        // must apply it before calling SolveConflict.
        remoteSide->Dispose();
        // The returned task is not awaited; the outcome reaches the caller through the promise
        // alone.
        Answer(promise, solution);
    };
    // Hidden before the popup opens; Answer shows it again once a solution is given.
    if (auto loading = GameServices::GetService<SceneManagement::ILoadingIndicator>()) loading->Hide();
    try {
        opener_(arguments);
    } catch (...) {
        Engine::Debug::LogError("[GameSaveInformation] The save-conflict popup did not open: " +
                                KVKit::ExceptionText::Message(std::current_exception()));
        // Goes through the same callback, so the copy is disposed and the promise settled. If the
        // opener had already delivered an answer before throwing, the flag turns this call into a
        // no-op.
        arguments->SolveConflict(CloudSaveConflictSolution::Cancel);
    }
    return promise;
}

}  // namespace Quintara::Initialization

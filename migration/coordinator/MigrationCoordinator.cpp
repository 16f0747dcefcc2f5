/*
 * Drives the move of an old save into the game's current data, in two phases that share
 * preferences and the persistent operation queue. Run loads the device and cloud sides, settles on
 * one, stages its conversion, drains the queue and swaps the result in; a failure on the way
 * clears the queue and discards the staged data. RunPostInitializationMigration later repairs
 * daily rows and merges the device's old save directly into the game database. FinishMigration
 * syncs to the cloud only if one of these left isActive set. Completion flags are written after
 * the work they stand for, so interrupted work is repeated, not lost.
 */
#include "migration/coordinator/MigrationCoordinator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "accounts/ICloudSaveClient.h"
#include "accounts/login/ISocialLoginProvider.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "economy/CreditsReasons.h"
#include "engine/core/Debug.h"
#include "framework/async/ConditionalAwaiter.h"
#include "migration/fixes/DataFixes.h"
#include "migration/legacy/MigrationFailures.h"
#include "migration/parser/SettingsMigrations.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/files/PersistentOperationQueue.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/sql/IDatabase.h"
#include "startup/boot/GameInitialization.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/services/BraskSolveConflictFile.h"
#include "startup/services/GameServices.h"
#include "startup/services/SaveConflictComparer.h"

namespace Quintara::Migration {
namespace {

using Initialization::GameInitialization;
using Initialization::ISolveConflictFile;
using Persistence::KVPlayerPrefs;
using Persistence::PersistentOperationQueue;
using ServiceLocator::GameServices;

// Throws instead of returning null, so callers use the result unchecked. Inside Run this becomes
// an ordinary migration failure with its cleanup.
std::shared_ptr<Persistence::IDatabase> GameDatabase() {
    auto database = GameServices::GetService<Persistence::IDatabase>();
    if (!database) throw std::runtime_error("No game database is registered.");
    return database;
}

bool HasProgress(const ISolveConflictFile& side) { return side.LevelProgression() > 0 || side.PackProgression() > 0; }

// The old cloud copy's files relative to the data folder; none when one lies outside it.
std::optional<std::vector<LegacyDatabaseFiles::ArchiveFile>> RelativeFiles(const Persistence::SaveFile& save,
                                                                           const std::filesystem::path& folder) {
    std::vector<LegacyDatabaseFiles::ArchiveFile> files;
    for (const auto& [path, bytes] : save.FilesInSave) {
        std::filesystem::path entry(path);
        // Both paths are normalised first, so "." or ".." parts do not spoil the comparison, and
        // the work is purely textual, so the files need not exist. With folder /data/game,
        // /data/game/a/b.db becomes a/b.db. Entries that are already relative pass through
        // unchanged.
        if (entry.is_absolute()) entry = entry.lexically_normal().lexically_relative(folder.lexically_normal());
        files.emplace_back(entry.generic_string(), std::string(bytes.begin(), bytes.end()));
    }
    return files;
}

}  // namespace

MigrationCoordinator::MigrationCoordinator(Hooks hooks) : hooks_(std::move(hooks)) {}

// Closes the sides and deletes a staged database if a run was abandoned before its own cleanup.
MigrationCoordinator::~MigrationCoordinator() { Discard(); }

MigrationReport& MigrationCoordinator::Report() {
    static MigrationReport report;
    return report;
}

bool MigrationCoordinator::LocalMigrationCompleted() {
    return KVPlayerPrefs::Get<bool>(LocalMigrationCompletedKey, false);
}
bool MigrationCoordinator::CloudMigrationCompleted() {
    return KVPlayerPrefs::Get<bool>(CloudMigrationCompletedKey, false);
}
void MigrationCoordinator::SetCloudMigrationCompleted(bool value) {
    KVPlayerPrefs::Set<bool>(CloudMigrationCompletedKey, value);
}
int MigrationCoordinator::MigrationAmalgamationVersion() {
    return KVPlayerPrefs::Get<int>(MigrationAmalgamationVersionKey, 0);
}
// Both flags are needed: a device whose own save is done still enters Run while the cloud copy is
// unsettled.
bool MigrationCoordinator::IsMigrationCompleted() const {
    return LocalMigrationCompleted() && CloudMigrationCompleted();
}

// Asks the credits hook anew on each call, so the services carry the credits object that exists at
// that moment, or null without a hook.
ParserServices MigrationCoordinator::Services() const {
    ParserServices services;
    services.credits = hooks_.credits ? hooks_.credits() : nullptr;
    services.setConsent = hooks_.setConsent;
    services.setLanguage = hooks_.setLanguage;
    // The report is a static object, so the shared pointer gets a deleter that does nothing; a
    // normal one would free memory that was never allocated with new.
    services.report = std::shared_ptr<MigrationReport>(&Report(), [](MigrationReport*) {});
    return services;
}

// Reflects the operation queue alone; loading, conflict questions and conversion do not move it.
float MigrationCoordinator::GetProgress() const { return PersistentOperationQueue::Progress(); }

KVKit::Task<void> MigrationCoordinator::RunFixtures() {
    if (VipLifetimeOfferMigrationFixture::FixtureDone()) co_return;
    co_await GameInitialization::ReportCurrentTask("Running vip fixes");
    const auto credits = hooks_.credits ? hooks_.credits() : nullptr;
    VipLifetimeOfferMigrationFixture::Run(hooks_.legacyFolder, credits.get());
}

// Clears what an earlier run left, then goes through load, resolve and apply in that order, each
// using the members the one before has set. The caller gets the original exception, but only after
// the cleanup.
KVKit::Task<void> MigrationCoordinator::Run() {
    isActive = true;
    localSave.reset();
    remoteSave.reset();
    chosen_.reset();
    if (IsMigrationCompleted()) {
        skippedMigration = true;
        isActive = false;
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await LoadMigrationSaveFiles();
        co_await ResolveCloudSaveWithLocalSave();
        co_await ApplyMigration();
    } catch (...) {
        failure = std::current_exception();
    }
    // On success isActive stays true, which later tells FinishMigration that there is something to
    // upload.
    if (!failure) co_return;
    // Nothing converted is kept and today's data is as it was. The device's old save is not
    // converted again at every start.
    PersistentOperationQueue::Clear();
    // If the device part was already complete, the failure belongs to the cloud part and the
    // device flag is left alone.
    if (!LocalMigrationCompleted()) KVPlayerPrefs::Set<bool>(LocalMigrationFailedKey, true);
    Discard();
    isActive = false;
    std::rethrow_exception(failure);
}

// Leaves localSave in one of three states: the current game data when the device's old save was
// already migrated or has failed before, the old save when one is found, or null when there is
// none.
KVKit::Task<void> MigrationCoordinator::LoadMigrationSaveFiles() {
    const auto now = KVKit::DateTime::UtcNow();
    if (LocalMigrationCompleted() || KVPlayerPrefs::Get<bool>(LocalMigrationFailedKey, false)) {
        // Today's database stands in as the local side, so a cloud copy still has something to be
        // compared with.
        localSave = std::make_shared<Initialization::BraskSolveConflictFile>(GameDatabase(), now);
        co_return;
    }
    auto source = LegacyDatabaseFiles::ReadLegacyDatabase(hooks_.legacyFolder);
    // An old-save side takes over the source and closes it later; without a save nobody would, so
    // it is closed here.
    if (source->HasSave)
        localSave = std::make_shared<LegacySolveConflictFile>(source, now, Services());
    else
        source->Dispose();
}

// Neither a missing client nor a failed download stops the migration: files stays unset and is
// passed on in that state. An empty optional therefore means that nothing was downloaded, which
// differs from a downloaded save with no files.
KVKit::Task<std::shared_ptr<LegacyDatabaseFiles>> MigrationCoordinator::LoadCloudSaveDatabase() {
    std::optional<std::vector<LegacyDatabaseFiles::ArchiveFile>> files;
    if (auto client = GameServices::GetService<Accounts::ICloudSaveClient>()) {
        try {
            auto download = client->DownloadFromLegacyCloud();
            const auto save = co_await download;
            if (save) files = RelativeFiles(*save, Persistence::PersistentDataFolder::Get());
        } catch (const std::exception& error) {
            Engine::Debug::LogError(std::string("Download failed: ") + error.what());
        }
    }
    co_return LegacyDatabaseFiles::LoadCloudSaveDatabase(files, Persistence::PersistentDataFolder::Get());
}

// Asks up to two questions: first device against cloud, then the winner against today's progress
// if the winner is an old save. The chosen side is applied at the end; null means there is nothing
// to apply.
KVKit::Task<void> MigrationCoordinator::ResolveCloudSaveWithLocalSave() {
    chosen_ = localSave;
    if (!CloudMigrationCompleted()) {
        co_await GameInitialization::ReportCurrentTask("Loading cloud save");
        auto remote = co_await LoadCloudSaveDatabase();
        if (remote->HasSave)
            remoteSave = std::make_shared<LegacySolveConflictFile>(
                remote, KVKit::DateTime::FromTimePoint(remote->lastTimePlayed), Services());
        else
            remote->Dispose();
        // With just one side present that side wins without a question; the comparison below needs
        // both.
        chosen_ = localSave ? localSave : remoteSave;
        if (localSave && remoteSave) {
            co_await GameInitialization::ReportCurrentTask("Solving local/remote save conflict");
            chosen_ = co_await SolveConflicts(localSave, remoteSave, true);
            // Version 0 makes AmalgamatePersistence run again, so the device's old save is still
            // merged in even if the cloud side was chosen.
            KVPlayerPrefs::Set<int>(MigrationAmalgamationVersionKey, 0);
        }
    }
    // An old save never replaces progress made in this generation unless the player chooses it.
    if (std::dynamic_pointer_cast<LegacySolveConflictFile>(chosen_)) {
        auto current =
            std::make_shared<Initialization::BraskSolveConflictFile>(GameDatabase(), KVKit::DateTime::UtcNow());
        // A fresh game has no completed levels or packs, so the old save is taken without asking.
        // One completed pack is enough to bring up the comparison.
        if (HasProgress(*current)) {
            co_await GameInitialization::ReportCurrentTask("Solving local/remote save conflict");
            // Today's data goes in as the local side, so it is what remains if the player cancels
            // or no popup is available. A cancel here does not log out, since the choice is not
            // about the cloud.
            auto kept = co_await SolveConflicts(current, chosen_, false);
            // Compares object identity: the result is one of the two pointers passed in. With
            // chosen_ empty nothing is staged, yet ApplyMigration still marks the device part
            // complete.
            if (kept == current) {
                chosen_.reset();
                // The merge of step 0.6 still brings over what the old save has more.
                KVPlayerPrefs::Set<int>(MigrationAmalgamationVersionKey, 0);
            }
        }
    }
    if (chosen_) {
        co_await GameInitialization::ReportCurrentTask("Applying save");
        co_await chosen_->ApplySave();
    }
}

// Returns one of the two pointers it was given: remote without a conflict, local without a popup,
// otherwise the answer. It waits until the popup calls SolveConflict, so a popup that closes
// without answering would hold up the whole run.
KVKit::Task<std::shared_ptr<ISolveConflictFile>> MigrationCoordinator::SolveConflicts(
    std::shared_ptr<ISolveConflictFile> local, std::shared_ptr<ISolveConflictFile> remote, bool cancelLogsOut) {
    auto comparer = std::make_shared<Initialization::SaveConflictComparer>(local, remote);
    if (!comparer->HasConflict()) co_return remote;
    if (!hooks_.openConflictPopup) co_return local;
    // The answer lives in shared objects because the popup keeps the callback and may still call
    // it after this coroutine has finished.
    auto decided = std::make_shared<bool>(false);
    auto result = std::make_shared<std::shared_ptr<ISolveConflictFile>>(local);
    auto cancelled = std::make_shared<bool>(false);
    auto args = std::make_shared<Initialization::SolveSaveConflictSceneArguments>();
    args->ConflictComparer = comparer;
    // Only the first answer counts. decided is set last, so the waiting code never sees it true
    // before result and cancelled are filled in. Cancel keeps local, just as choosing local does.
    args->SolveConflict = [decided, result, cancelled, local, remote](Persistence::CloudSaveConflictSolution solution) {
        if (*decided) return;
        *result = solution == Persistence::CloudSaveConflictSolution::Remote ? remote : local;
        *cancelled = solution == Persistence::CloudSaveConflictSolution::Cancel;
        *decided = true;
    };
    hooks_.openConflictPopup(args);
    auto answered = [decided] { return *decided; };
    auto waitAnswer = KVKit::AsyncTools::ConditionalAwaiter(answered, 100);
    co_await waitAnswer;
    if (*cancelled && cancelLogsOut) {
        // A cancelled cloud choice logs the player out of the social login and keeps the device's side.
        auto loading = GameServices::GetService<SceneManagement::ILoadingIndicator>();
        // The indicator is optional; the logout happens with or without it.
        if (loading) {
            auto shown = loading->InSceneActionLoading();
            co_await shown;
        }
        if (auto login = GameServices::GetService<Login::ISocialLoginProvider>()) {
            auto loggedOut = login->Logout();
            co_await loggedOut;
        }
        if (loading) loading->Hide();
        if (hooks_.showCancelNotice) {
            auto closed = std::make_shared<bool>(false);
            // The hook must call back when the notice closes, or the wait below never ends.
            hooks_.showCancelNotice([closed] { *closed = true; });
            auto noticeClosed = [closed] { return *closed; };
            auto waitNotice = KVKit::AsyncTools::ConditionalAwaiter(noticeClosed, 100);
            co_await waitNotice;
        }
    }
    co_return *result;
}

// Replaces the game's data with the staged result. The queue must be drained first, because only
// rows already written are in the bytes read here. The database is rewritten before credits and
// settings change, so a refused rewrite throws while those are still untouched.
void MigrationCoordinator::SwapIn(StagedMigration& staged) {
    auto live = GameDatabase();
    // Closes the converting connection before the file is read through a new one, which is opened
    // with no table list.
    staged.database->Dispose();
    const auto bytes = Persistence::SQLDatabase("GamePersistenceMigrating", staged.path, {}).GetBytes();
    if (!live->RewriteDatabase(bytes)) throw std::runtime_error("The migrated database could not replace the game's.");
    // Today's credits are never lowered by older ones.
    if (const auto credits = hooks_.credits ? hooks_.credits() : nullptr) {
        const auto known = credits->CreditKeys();
        for (const auto& [name, value] : staged.credits) {
            const bool held = std::find(known.begin(), known.end(), name) != known.end();
            // A name the game does not know counts as 0. With 120 held and 80 staged the result is
            // 120; with no such credit yet, 80 staged gives 80, and a negative staged value gives
            // 0.
            const double current = held ? credits->GetCreditValue(name) : 0;
            credits->SetCredits(name, std::max(current, value), Economy::CreditsReasons::Migration);
        }
        // Stored at once: the starting coins of a new player are given only to one without a stored balance.
        credits->ForcePersist();
    }
    // Tests whether the old save brought a value, not what it is: a stored refusal, false, is
    // passed on, while an absent value leaves today's setting alone.
    if (staged.consent && hooks_.setConsent) hooks_.setConsent(*staged.consent);
    if (staged.language && hooks_.setLanguage) hooks_.setLanguage(*staged.language);
    staged.Discard();
}

// Drains the queue, swaps, then sets the flags. If setting a flag came before the swap, a stop in
// between would mark a save as migrated that never arrived.
KVKit::Task<void> MigrationCoordinator::ApplyMigration() {
    co_await GameInitialization::ReportCurrentTask("Migration: Writing to DB file");
    auto write = PersistentOperationQueue::RunAllOperations();
    co_await write;
    // The cast gives null when nothing was chosen or today's data was kept, and then there is no
    // swap.
    if (const auto legacy = std::dynamic_pointer_cast<LegacySolveConflictFile>(chosen_); legacy && legacy->Staged())
        SwapIn(*legacy->Staged());
    // Set even when no old save was found, so later runs do not search the device again.
    KVPlayerPrefs::Set<bool>(LocalMigrationCompletedKey, true);
    // Without a remote side the cloud flag stays unset, and the next Run looks for the cloud copy
    // again.
    if (remoteSave) KVPlayerPrefs::Set<bool>(CloudMigrationCompletedKey, true);
    Discard();
}

// Handles both sides, including the one not chosen, whose old files are still open. Null sides are
// skipped and discarding twice does no harm, so success, failure and the destructor can all call
// it.
void MigrationCoordinator::Discard() {
    for (auto* side : {&localSave, &remoteSave}) {
        if (!*side) continue;
        (*side)->Dispose();
        if (const auto legacy = std::dynamic_pointer_cast<LegacySolveConflictFile>(*side); legacy && legacy->Staged())
            legacy->Staged()->Discard();
    }
}

KVKit::Task<void> MigrationCoordinator::RunPostInitializationMigration() {
    Report().ResumeStopwatch();
    auto database = GameDatabase();
    co_await GameInitialization::ReportCurrentTask("Migration: Running Post Initialization Fixes...");
    // The daily repairs and the replay of the bought days need the daily campaign; without one
    // they wait (their flags and rows stay) rather than failing this step at every start.
    if (GameServices::GetService<Campaign::IDailyCampaignProgression>()) {
        co_await LevelProgressDaoMigration::FixDailyLevelsProgressDaoType();
        co_await LevelProgressDaoMigration::FixFutureDailiesBeingCompleted(database);
        LevelProgressDaoMigration::NukeDailiesThatWereNeverPlayed(database);
        co_await DailyBoughtMigration::Migrate(database, Report());
    }
    // Outside the condition above: the merge does not wait for the daily campaign.
    co_await AmalgamatePersistence();
}

// Merges the device's old save into the live game database, with no staged copy in between. The
// version preference guards it, and Run sets that back to 0 when a conflict choice makes a new
// merge necessary.
KVKit::Task<void> MigrationCoordinator::AmalgamatePersistence() {
    if (MigrationAmalgamationVersion() > 0) co_return;
    auto source = LegacyDatabaseFiles::ReadLegacyDatabase(hooks_.legacyFolder);
    if (!source->HasSave) {
        source->Dispose();
        // Having nothing to merge counts as done, so the folder is not read again at the next
        // start.
        KVPlayerPrefs::Set<int>(MigrationAmalgamationVersionKey, TargetAmalgamationVersion);
        skippedMigration = true;
        co_return;
    }
    skippedMigration = false;
    // Run may have returned early with isActive false; setting it here lets FinishMigration upload
    // the merged data.
    isActive = true;
    // Operations still queued from before are dropped, so the drain below writes what the merge
    // queues.
    PersistentOperationQueue::Clear();
    co_await GameInitialization::ReportCurrentTask("Amalgamation: Restoring backup data...");
    co_await PersistenceParser::AmalgamatePersitence(*source, GameDatabase(), Services());
    co_await GameInitialization::ReportCurrentTask("Amalgamation: Writing to DB file");
    auto write = PersistentOperationQueue::RunAllOperations();
    co_await write;
    source->Dispose();
    // Written last: if the merge or the write throws, the version stays 0 and the next start tries
    // again.
    KVPlayerPrefs::Set<int>(MigrationAmalgamationVersionKey, TargetAmalgamationVersion);
}

// The closing step of a migration, which clears isActive on each path, so a second call does
// nothing. Without a logged-in player or a cloud client the upload is skipped and not kept for
// later.
KVKit::Task<void> MigrationCoordinator::FinishMigration() {
    if (!isActive) co_return;
    auto login = GameServices::GetService<Login::ISocialLoginProvider>();
    auto client = GameServices::GetService<Accounts::ICloudSaveClient>();
    if (!login || !login->IsLoggedIn() || !client) {
        isActive = false;
        co_return;
    }
    co_await GameInitialization::ReportCurrentTask("Uploading cloud save");
    try {
        // A sync, not a forced upload: a newer cloud copy is never overwritten without the player's choice.
        auto sync = client->Sync();
        co_await sync;
        co_await GameInitialization::ReportCurrentTask("Upload to cloud save successful");
    } catch (const std::exception& error) {
        // A failed upload is only logged: the migrated data is already stored on the device, so
        // start-up can go on.
        Engine::Debug::LogError(std::string("[MigrationCoordinator] Upload to cloud save failed: ") + error.what());
    }
    isActive = false;
}

// Checks the fixture's own flag first, so a finished fix does not show a task on the loading
// screen.
KVKit::Task<void> MigrationCoordinator::RunDailyFixes() {
    if (FixCompletedJulyDailies::FixtureDone()) co_return;
    co_await GameInitialization::ReportCurrentTask("Running daily fixes");
    co_await FixCompletedJulyDailies::Run();
}

}  // namespace Quintara::Migration

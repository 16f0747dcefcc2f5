#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "economy/credits/ICredits.h"
#include "framework/async/Task.h"
#include "migration/coordinator/LegacySolveConflictFile.h"
#include "migration/legacy/MigrationReport.h"
#include "startup/boot/IMigrationSteps.h"
#include "startup/services/ISolveConflictFile.h"
#include "startup/services/SolveSaveConflictSceneArguments.h"

namespace Quintara::Migration {

// Brings the previous generation's save into today's data. At step 0.2 it takes the old save left
// on the device and the old cloud copy, lets the player choose where they disagree, converts the
// chosen one into a staged database and only then swaps it in; at step 0.6 it runs the repairs,
// replays the bought dailies, merges the device's old save into today's data and uploads after a
// migration. Preferences make each part run once; a run that fails leaves today's data as it was
// and is not tried again at every start.
class MigrationCoordinator : public Initialization::IMigrationSteps {
public:
    static constexpr const char* LocalMigrationCompletedKey = "MigrationLocalCompleted";
    static constexpr const char* CloudMigrationCompletedKey = "MigrationCloudCompleted";
    static constexpr const char* MigrationAmalgamationVersionKey = "MigrationAmalgamationCompleted";
    // Set when converting the device's old save failed: it is not tried again at every start.
    static constexpr const char* LocalMigrationFailedKey = "MigrationLocalFailed";
    static constexpr int TargetAmalgamationVersion = 1;
    // The run-time setting that names the folder of the device's old save.
    static constexpr const char* LegacyFolderSetting = "QUINTARA_LEGACY_SAVE_DIR";

    // What the migration reaches outside its folder; empty members are skipped.
    struct Hooks {
        // The folder of the device's old save; none: there is none on this platform.
        std::optional<std::filesystem::path> legacyFolder;
        std::function<std::shared_ptr<Economy::ICredits>()> credits;
        std::function<void(bool)> setConsent;
        std::function<void(const std::string&)> setLanguage;
        // Opens the save-conflict popup; none: today's data is kept.
        std::function<void(std::shared_ptr<Initialization::SolveSaveConflictSceneArguments>)> openConflictPopup;
        // Shows the notice of a cancelled cloud choice and calls back when it is closed.
        std::function<void(std::function<void()>)> showCancelNotice;
    };

    explicit MigrationCoordinator(Hooks hooks);
    ~MigrationCoordinator() override;

    static bool LocalMigrationCompleted();
    static bool CloudMigrationCompleted();
    static void SetCloudMigrationCompleted(bool value);
    static int MigrationAmalgamationVersion();
    static MigrationReport& Report();

    KVKit::Task<void> RunFixtures() override;
    KVKit::Task<void> Run() override;
    KVKit::Task<void> RunPostInitializationMigration() override;
    KVKit::Task<void> FinishMigration() override;
    KVKit::Task<void> RunDailyFixes() override;
    float GetProgress() const override;
    bool SkippedMigration() const override { return skippedMigration; }
    bool IsMigrationCompleted() const;

    bool skippedMigration = false;
    bool isActive = false;
    std::shared_ptr<Initialization::ISolveConflictFile> localSave;
    std::shared_ptr<Initialization::ISolveConflictFile> remoteSave;

private:
    KVKit::Task<void> LoadMigrationSaveFiles();
    KVKit::Task<void> ResolveCloudSaveWithLocalSave();
    // The side the player keeps of two that disagree; the remote one when they agree.
    KVKit::Task<std::shared_ptr<Initialization::ISolveConflictFile>> SolveConflicts(
        std::shared_ptr<Initialization::ISolveConflictFile> local,
        std::shared_ptr<Initialization::ISolveConflictFile> remote, bool cancelLogsOut);
    KVKit::Task<std::shared_ptr<LegacyDatabaseFiles>> LoadCloudSaveDatabase();
    KVKit::Task<void> ApplyMigration();
    KVKit::Task<void> AmalgamatePersistence();
    void SwapIn(StagedMigration& staged);
    ParserServices Services() const;
    void Discard();

    Hooks hooks_;
    std::shared_ptr<Initialization::ISolveConflictFile> chosen_;
};

}  // namespace Quintara::Migration

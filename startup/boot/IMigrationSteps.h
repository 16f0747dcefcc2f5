#pragma once
#include "framework/async/Task.h"

namespace Quintara::Initialization {

// The save migration's part of the start-up, implemented by the migration above this folder.
class IMigrationSteps {
public:
    virtual ~IMigrationSteps() = default;

    // Step 0.1: the one-off fixes that run before the migration.
    virtual KVKit::Task<void> RunFixtures() = 0;
    // Step 0.2: the previous generation's saves become today's data.
    virtual KVKit::Task<void> Run() = 0;
    // Step 0.6: the repairs, the merge with the device's old save and the upload after a migration;
    // a failure skips the rest of the step.
    virtual KVKit::Task<void> RunPostInitializationMigration() = 0;
    virtual KVKit::Task<void> FinishMigration() = 0;
    virtual KVKit::Task<void> RunDailyFixes() = 0;
    // The share of the migration's rows written, 0..1.
    virtual float GetProgress() const = 0;
    // Nothing was migrated in this start-up.
    virtual bool SkippedMigration() const = 0;
};

}  // namespace Quintara::Initialization

/*
 * Brings a provider's saved version up to its target by running the outstanding fixtures one by
 * one in ascending order. Each success is saved at once, so after a failure the next run resumes
 * at the fixture that failed. A missing or null fixture ends in an exception, while one that
 * throws a std::exception gives a logged error and false.
 */
#include "persistence/FixtureRunner.h"

#include "framework/ArgumentNullException.h"
#include "framework/InvalidOperationException.h"
#include "framework/LogManagement.h"
#include "framework/TextFormat.h"

namespace KVKit {
namespace {
constexpr const char* kSource = "FixtureRunner";
}

FixtureRunner::FixtureRunner(std::shared_ptr<IPlayerPrefs> playerPrefs) : playerPrefs_(std::move(playerPrefs)) {
    if (!playerPrefs_) throw ArgumentNullException("playerPrefs");
}

bool FixtureRunner::Run(const std::shared_ptr<IFixturesProvider>& fixtureProvider, const std::string& providerIdentifier) {
    if (!fixtureProvider) throw ArgumentNullException("fixtureProvider");
    if (providerIdentifier.empty()) throw ArgumentNullException("providerIdentifier");
    const auto fixturesByVersion = fixtureProvider->GetFixturesByVersion();
    if (!fixturesByVersion) throw ArgumentNullException("fixturesByVersion");

    const std::string key = providerIdentifier + FIXTURE_VERSION_PLAYER_PREF_SUFFIX;
    // With no saved version there is nothing to migrate from: the target is recorded as reached
    // and the fixtures up to it are not run.
    if (!playerPrefs_->HasKey(key)) {
        LogManagement::Log(kSource, TextFormat::Format("No saved version for {0}. Skipping fixtures", providerIdentifier),
                           LogLevel::Verbose, SourceTypes::Undefined);
        playerPrefs_->Set<int>(key, fixtureProvider->TargetVersion());
        return true;
    }
    const int stored = playerPrefs_->Get<int>(key, 0);
    LogManagement::Log(kSource,
                       TextFormat::Format("Running {0} fixtures from version {1} to {2}.", providerIdentifier, stored,
                                          fixtureProvider->TargetVersion()),
                       LogLevel::Verbose, SourceTypes::Undefined);
    // With 2 saved and a target of 4 this runs 3 and 4; a saved version at or above the target
    // runs nothing.
    for (int version = stored + 1; version <= fixtureProvider->TargetVersion(); ++version) {
        auto it = fixturesByVersion->find(version);
        // Checked outside the try, so a gap in the map reaches the caller; versions completed
        // before it stay saved.
        if (it == fixturesByVersion->end())
            throw InvalidOperationException(
                TextFormat::Format("[{0}] Missing fixture method. Version: {1}", kSource, version));
        if (!it->second)
            throw InvalidOperationException(
                TextFormat::Format("[{0}] Fixture method cannot be null. Version: {1}", kSource, version));
        try {
            it->second();
        } catch (const std::exception& e) {
            LogManagement::LogError(kSource,
                                    TextFormat::Format("Error executing fixture for version {0} of {1}. Error: {2}",
                                                       version, providerIdentifier, std::string(e.what())),
                                    SourceTypes::Undefined);
            return false;
        }
        // Saved only once the fixture has returned; saving earlier would make the next run skip a
        // failed one.
        playerPrefs_->Set<int>(key, version);
        LogManagement::Log(kSource, TextFormat::Format("fixture {0} of {1} ran successfully", version, providerIdentifier),
                           LogLevel::Verbose, SourceTypes::Undefined);
    }
    return true;
}

}  // namespace KVKit

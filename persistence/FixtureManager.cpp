/*
 * Runs two fixture sets through one runner and reports whether both succeeded. The framework's set
 * goes first, and a failure there ends the run before the game's fixtures are touched. Exceptions
 * from the runner are not caught here and reach the caller.
 */
#include "persistence/FixtureManager.h"

#include "framework/ArgumentNullException.h"
#include "framework/LogManagement.h"
#include "framework/TextFormat.h"
#include "persistence/KVFixturesProvider.h"
#include "persistence/KVPlayerPrefs.h"

namespace KVKit {

FixtureManager::FixtureManager(std::shared_ptr<IFixtureRunner> fixtureRunner,
                               std::shared_ptr<IFixturesProvider> gameFixturesProvider,
                               std::shared_ptr<IFixturesProvider> kvFixtureProvider, std::function<bool()> isInstall)
    : fixtureRunner_(std::move(fixtureRunner)),
      gameFixturesProvider_(std::move(gameFixturesProvider)),
      kvFixtureProvider_(std::move(kvFixtureProvider)) {
    // The checks read the members because the parameters have already been moved from.
    if (!fixtureRunner_) throw ArgumentNullException("fixtureRunner");
    if (!gameFixturesProvider_) throw ArgumentNullException("gameFixturesProvider");
    // isInstall is used only here; when a provider is passed in, it is ignored.
    if (!kvFixtureProvider_) kvFixtureProvider_ = std::make_shared<KVFixturesProvider>(KVPlayerPrefs::SharedInstance(), std::move(isInstall));
}

bool FixtureManager::RunFixtures() {
    // The identifier keeps the saved versions of the two sets apart.
    if (!fixtureRunner_->Run(kvFixtureProvider_, KV_FIXTURE_IDENTIFIER)) {
        LogManagement::LogWarning(CLASS_NAME, TextFormat::Format("[{0}] KV Library fixtures failed.", CLASS_NAME),
                                  SourceTypes::Undefined);
        return false;
    }
    if (!fixtureRunner_->Run(gameFixturesProvider_, GAME_FIXTURE_IDENTIFIER)) {
        LogManagement::LogWarning(CLASS_NAME, TextFormat::Format("[{0}] game fixtures failed.", CLASS_NAME),
                                  SourceTypes::Undefined);
        return false;
    }
    return true;
}

}  // namespace KVKit

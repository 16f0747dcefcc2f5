/*
 * Wires a fixture manager to the shared typed preferences; the null provider makes the manager
 * build its own over that same shared instance, which is where isInstall ends up.
 */
#include "persistence/FixtureManagerFactory.h"

#include "persistence/FixtureRunner.h"
#include "persistence/KVPlayerPrefs.h"

namespace KVKit {

std::shared_ptr<FixtureManager> FixtureManagerFactory::Create(std::shared_ptr<IFixturesProvider> gameFixturesProvider,
                                                              std::function<bool()> isInstall) {
    auto prefs = KVPlayerPrefs::SharedInstance();
    return std::make_shared<FixtureManager>(std::make_shared<FixtureRunner>(prefs), std::move(gameFixturesProvider),
                                            nullptr, std::move(isInstall));
}

}  // namespace KVKit

#pragma once
#include <functional>
#include <memory>

#include "persistence/IFixtureRunner.h"
#include "persistence/IFixtureVersionsProvider.h"
#include "persistence/IFixturesProvider.h"
#include "persistence/IPlayerPrefs.h"

namespace KVKit {

// Runs the framework's fixtures, then the game's, and answers both target versions.
class FixtureManager : public IFixtureVersionsProvider {
public:
    static constexpr const char* CLASS_NAME = "FixtureManager";
    static constexpr const char* GAME_FIXTURE_IDENTIFIER = "Game";
    static constexpr const char* KV_FIXTURE_IDENTIFIER = "KV";

    // Throws ArgumentNullException naming "fixtureRunner", then "gameFixturesProvider".
    // kvFixtureProvider: the framework's provider; null makes a KVFixturesProvider over the
    // typed preferences with isInstall.
    FixtureManager(std::shared_ptr<IFixtureRunner> fixtureRunner, std::shared_ptr<IFixturesProvider> gameFixturesProvider,
                   std::shared_ptr<IFixturesProvider> kvFixtureProvider = nullptr,
                   std::function<bool()> isInstall = nullptr);

    bool RunFixtures();
    int GameFixtureVersion() override { return gameFixturesProvider_->TargetVersion(); }
    int KVFixtureVersion() override { return kvFixtureProvider_->TargetVersion(); }

private:
    std::shared_ptr<IFixtureRunner> fixtureRunner_;
    std::shared_ptr<IFixturesProvider> gameFixturesProvider_;
    std::shared_ptr<IFixturesProvider> kvFixtureProvider_;
};

}  // namespace KVKit

/*
 * Creates a KVSaveArchive from its three required collaborators and leaves the optional ones at
 * their defaults, so the preferences, files root and save id generator are the built-in ones;
 * exceptions from the constructor pass through Create.
 */
#pragma once
#include <memory>

#include "persistence/savearchive/KVSaveArchive.h"

namespace Quintara::Persistence {

class KVSaveArchiveFactory {
public:
    static std::shared_ptr<KVSaveArchive> Create(std::shared_ptr<IGameSaveManager> gameSaveManager,
                                                 std::shared_ptr<IFixtureVersionsProvider> fixtureVersionsProvider,
                                                 std::shared_ptr<std::vector<std::string>> libraryFilePaths) {
        return std::make_shared<KVSaveArchive>(std::move(gameSaveManager), std::move(fixtureVersionsProvider),
                                               std::move(libraryFilePaths));
    }
};

}  // namespace Quintara::Persistence

/*
 * Wraps one level, read from disk or already in memory, in the arguments the puzzle scene opens
 * with. The file route hands its level on to the in-memory route, so both fill the package and the
 * ids the same way. A null result means there was no level, so callers check it before using the
 * arguments.
 */
#include "puzzle/scene/NonogramLevelArguments.h"

#include <exception>

#include "campaigns/NonogramSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "engine/core/Debug.h"
#include "nonogram/levels/LevelConfigReader.h"

namespace Quintara::Nonogram {

std::shared_ptr<NonogramSceneArguments> NonogramLevelArguments::FromLevelFile(const std::filesystem::path& levelFile,
                                                                              const std::string& packageId,
                                                                              NonogramGameMode gameMode) {
    std::shared_ptr<BaseLevelConfig> level;
    try {
        level = LevelConfigReader::ReadFile(levelFile);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("[NonogramLevelArguments] No level to play: ") + e.what());
        return nullptr;
    }
    return FromLevel(std::move(level), packageId, gameMode);
}

std::shared_ptr<NonogramSceneArguments> NonogramLevelArguments::FromLevel(std::shared_ptr<const BaseLevelConfig> level,
                                                                          const std::string& packageId,
                                                                          NonogramGameMode gameMode) {
    // Stops here because the level's Id is read further down.
    if (!level) return nullptr;
    auto package = std::make_shared<Campaign::PackageResourcesProvider>();
    package->Id = packageId;
    package->CurrentLevelConfig = level;
    auto args = std::make_shared<NonogramSceneArguments>();
    args->packageId = packageId;
    args->levelId = level->Id;
    args->PackageResourcesProvider = std::move(package);
    args->GameMode = gameMode;
    return args;
}

}  // namespace Quintara::Nonogram

#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "campaigns/NonogramSceneArguments.h"
#include "puzzle/levels/NonogramGameMode.h"

namespace Quintara::Nonogram {

using Campaign::NonogramSceneArguments;
class BaseLevelConfig;

// Puzzle-scene arguments over one level file, with a package that holds just that level and no
// campaign: what the scene plays when it was opened without arguments, and what tests and
// benchmarks open it with.
class NonogramLevelArguments {
public:
    NonogramLevelArguments() = delete;

    // The level read (and checked) from a level file; null, logged, when it cannot be read.
    static std::shared_ptr<NonogramSceneArguments> FromLevelFile(const std::filesystem::path& levelFile,
                                                                 const std::string& packageId,
                                                                 NonogramGameMode gameMode = NonogramGameMode::Default);
    // The same over a level already read.
    static std::shared_ptr<NonogramSceneArguments> FromLevel(std::shared_ptr<const BaseLevelConfig> level,
                                                             const std::string& packageId,
                                                             NonogramGameMode gameMode = NonogramGameMode::Default);
    // The first level of the tutorial package, from the packaged levels.
    static std::shared_ptr<NonogramSceneArguments> FirstTutorialLevel();
    // The packaged file of the tutorial package's first level.
    static std::filesystem::path FirstTutorialLevelFile();
};

}  // namespace Quintara::Nonogram

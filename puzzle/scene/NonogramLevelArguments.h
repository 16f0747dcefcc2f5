#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "campaigns/NonogramSceneArguments.h"
#include "nonogram/levels/NonogramGameMode.h"

namespace Quintara::Nonogram {

using Campaign::NonogramSceneArguments;
class BaseLevelConfig;

// Puzzle-scene arguments over one level file, with a package that holds just that level and no
// campaign: what tests and benchmarks open the scene with.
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
};

}  // namespace Quintara::Nonogram

#pragma once
#include <string>
#include <vector>

#include "nonogram/levels/BaseLevelConfig.h"

namespace Quintara::Nonogram {

// The checks every level asset must pass before it is played: an id with the "levelId_"
// prefix, a solution of at least one cell holding exactly width × height values, no
// negative price, and for expert levels clue lists that cover the board and agree with
// the solution. Used when a level is read and by the content build.
class LevelContentCheck {
public:
    LevelContentCheck() = delete;

    // Every problem found, each a sentence; empty when the level is sound.
    static std::vector<std::string> Problems(const BaseLevelConfig& level);
    // Throws LevelConfigException naming the level and its first problems.
    static void Require(const BaseLevelConfig& level);
};

}  // namespace Quintara::Nonogram

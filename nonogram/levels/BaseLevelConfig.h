#pragma once
#include <cstdint>
#include <string>

#include "nonogram/board/BidimensionalBooleanMatrix.h"
#include "nonogram/levels/Difficulty.h"

namespace Quintara::Nonogram {

// A level asset: its id, solution picture and the data the screens read about it.
class BaseLevelConfig {
public:
    static constexpr const char* LevelIdReplace = "levelId_";
    static constexpr const char* LevelNameSuffix = "LevelNameLocaleKey";

    virtual ~BaseLevelConfig() = default;

    bool IsTutorial() const { return !Tutorial.empty(); }
    int Width() const { return Solution.Width(); }
    int Height() const { return Solution.Height(); }
    int CellCount() const { return Width() * Height(); }
    // The id without any "levelId_", followed by "LevelNameLocaleKey".
    std::string LevelNameLocaleKey() const;
    // The text form of the asset is its id.
    const std::string& ToString() const { return Id; }

    std::string Id;
    BidimensionalBooleanMatrix Solution;
    std::string SolutionImage;  // name of the finished picture's sprite
    std::int32_t Price = 0;
    Nonogram::Difficulty Difficulty = Nonogram::Difficulty::Easy;
    std::string Tutorial;  // name of the tutorial template; empty when the level has none

protected:
    BaseLevelConfig() = default;
    BaseLevelConfig(const BaseLevelConfig&) = default;
    BaseLevelConfig& operator=(const BaseLevelConfig&) = default;
};

}  // namespace Quintara::Nonogram

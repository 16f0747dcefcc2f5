#pragma once
#include <chrono>
#include <memory>

#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramBoardType.h"

namespace Quintara::Nonogram {

// Makes the board of a play: the erase-mode board for Painted, the normal one otherwise.
class NonogramBoardPreTypedFactory {
public:
    explicit NonogramBoardPreTypedFactory(NonogramBoardType boardType) : nonogramBoardPreType(boardType) {}

    std::unique_ptr<NonogramBoard> GetBoardPreTyped(std::shared_ptr<const BaseLevelConfig> levelConfig) const;
    // From a saved grid: powerup marks are first made correct (CheckPowerUpsOnBoard).
    std::unique_ptr<NonogramBoard> GetBoardPreTyped(std::shared_ptr<const BaseLevelConfig> levelConfig,
                                                    CellMatrix cells, std::chrono::milliseconds savedTimeOffset) const;

    // A powerup mark that contradicts the picture is turned into the correct powerup mark and
    // locked. Dispatches nothing.
    static void CheckPowerUpsOnBoard(const CellMatrix& cells);

    NonogramBoardType nonogramBoardPreType;
};

}  // namespace Quintara::Nonogram

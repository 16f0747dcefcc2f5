#pragma once
#include "nonogram/board/NonogramBoard.h"

namespace Quintara::Nonogram {

// The erase-mode board: it starts fully painted, with the picture cells locked (and held to
// no mistakes) and the other cells free to erase. Its resets repaint instead of clearing.
class PaintedNonogramBoard : public NonogramBoard {
public:
    explicit PaintedNonogramBoard(std::shared_ptr<const BaseLevelConfig> levelConfig);
    PaintedNonogramBoard(std::shared_ptr<const BaseLevelConfig> levelConfig, CellMatrix cells,
                         std::chrono::milliseconds previouslySavedTime)
        : NonogramBoard(std::move(levelConfig), std::move(cells), previouslySavedTime) {}

    void SoftReset() override;
    void HardReset() override;
    void ClearNonPowerupCells() override;
    // Repaints every cell, powerup cells included. The inherited ForceClearAllCells (which
    // blanks every cell) is left as it is; only HardReset of this board repaints.
    void ForceRepaintAllCells();
};

}  // namespace Quintara::Nonogram

/*
 * Picks the concrete board class from the type the factory was built with, either fresh from a
 * level or around a saved grid. The saved path corrects powerup marks in place before the grid is
 * moved into the board, so the board's constructor already sees the corrected cells.
 */
#include "nonogram/board/NonogramBoardPreTypedFactory.h"

#include "nonogram/board/PaintedNonogramBoard.h"

namespace Quintara::Nonogram {

std::unique_ptr<NonogramBoard> NonogramBoardPreTypedFactory::GetBoardPreTyped(
    std::shared_ptr<const BaseLevelConfig> levelConfig) const {
    if (nonogramBoardPreType == NonogramBoardType::Painted) {
        return std::make_unique<PaintedNonogramBoard>(std::move(levelConfig));
    }
    return std::make_unique<NonogramBoard>(std::move(levelConfig));
}

std::unique_ptr<NonogramBoard> NonogramBoardPreTypedFactory::GetBoardPreTyped(
    std::shared_ptr<const BaseLevelConfig> levelConfig, CellMatrix cells,
    std::chrono::milliseconds savedTimeOffset) const {
    // Has to run before the moves below, because the grid is handed over to the board there.
    CheckPowerUpsOnBoard(cells);
    if (nonogramBoardPreType == NonogramBoardType::Painted) {
        return std::make_unique<PaintedNonogramBoard>(std::move(levelConfig), std::move(cells), savedTimeOffset);
    }
    return std::make_unique<NonogramBoard>(std::move(levelConfig), std::move(cells), savedTimeOffset);
}

// The matrix is const, but it holds pointers, so the cells themselves are still changed.
void NonogramBoardPreTypedFactory::CheckPowerUpsOnBoard(const CellMatrix& cells) {
    for (int x = 0; x < cells.Width(); ++x) {
        for (int y = 0; y < cells.Height(); ++y) {
            auto& cell = cells(x, y);
            if (!cell) continue;  // the board constructor rejects the grid
            if (cell->State() == NonogramCellState::PaintedByPowerup && !cell->ShouldBePainted()) {
                // Forced because SetState refuses to change a powerup cell. A stored 2 outside the
                // picture becomes -2.
                cell->ForceNewState(true, false, NonogramCellState::CrossedByPowerup);
            } else if (cell->State() == NonogramCellState::CrossedByPowerup && cell->ShouldBePainted()) {
                cell->ForceNewState(true, false, NonogramCellState::PaintedByPowerup);
            }
        }
    }
}

}  // namespace Quintara::Nonogram

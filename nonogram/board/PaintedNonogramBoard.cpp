/*
 * Builds the fully painted starting grid and replaces the resets so that they return to it. Both
 * resets begin a new attempt, repaint with an announcement for each cell they touch, and restart
 * the clock last. They differ only in whether powerup cells are kept.
 */
#include "nonogram/board/PaintedNonogramBoard.h"

#include "framework/errors/ArgumentNullException.h"

namespace Quintara::Nonogram {

namespace {

CellMatrix PaintedCells(const std::shared_ptr<const BaseLevelConfig>& levelConfig) {
    // Checked here because this function runs while the base constructor's arguments are being
    // prepared, before the base can look at the level.
    if (!levelConfig) {
        throw KVKit::ArgumentNullException("levelConfig");
    }
    const Array2D<bool> solution = levelConfig->Solution.ToRegularMatrix();
    CellMatrix cells(solution.Width(), solution.Height());
    for (int x = 0; x < solution.Width(); ++x) {
        for (int y = 0; y < solution.Height(); ++y) {
            const bool picture = solution(x, y);
            auto cell = std::make_shared<NonogramCell>(x, y, NonogramCellState::Painted, picture, picture);
            // The constructor cannot set the lock, so it is forced here, without an announcement.
            // Clearing a picture cell then gives BlockedByMistake.
            cell->ForceNewState(picture, picture, NonogramCellState::Painted);
            cells(x, y) = std::move(cell);
        }
    }
    return cells;
}

// Sets the same flags and state as PaintedCells, but announces the change so that listeners follow
// the reset.
void Repaint(NonogramCell& cell) {
    cell.ForceNewStateAndDispatcher(cell.ShouldBePainted(), cell.ShouldBePainted(), NonogramCellState::Painted);
}

}  // namespace

// The pointer is copied, not moved, because it is used twice in one argument list whose evaluation
// order is not fixed.
PaintedNonogramBoard::PaintedNonogramBoard(std::shared_ptr<const BaseLevelConfig> levelConfig)
    : NonogramBoard(levelConfig, PaintedCells(levelConfig), std::chrono::milliseconds(0)) {}

void PaintedNonogramBoard::SoftReset() {
    BeginNewAttempt();
    ClearNonPowerupCells();
    ResetTimer();
}

void PaintedNonogramBoard::HardReset() {
    BeginNewAttempt();
    ForceRepaintAllCells();
    ResetTimer();
}

void PaintedNonogramBoard::ClearNonPowerupCells() {
    for (int x = 0; x < Width(); ++x) {
        for (int y = 0; y < Height(); ++y) {
            if (!Cell(x, y).IsPowerupSolved()) Repaint(Cell(x, y));
        }
    }
}

void PaintedNonogramBoard::ForceRepaintAllCells() {
    for (int x = 0; x < Width(); ++x) {
        for (int y = 0; y < Height(); ++y) Repaint(Cell(x, y));
    }
}

}  // namespace Quintara::Nonogram

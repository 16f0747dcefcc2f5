/*
 * Grows a drag cell by cell: the first changed cell fixes the state that later cells must match
 * and an undo gives back, and the second narrows the drag to one line.
 */
#include "puzzle/play/NonogramMove.h"

#include <algorithm>

namespace Quintara::Nonogram {

bool NonogramMove::TryToAddFirstCell(const std::shared_ptr<NonogramCell>& cell) {
    // Read before the change, since the tool overwrites it.
    const NonogramCellState before = cell->State();
    // Nothing is recorded on refusal, so the next cell is tried as the first again.
    if (!PerformOnSingleCell(*cell)) {
        return false;
    }
    affectedCells.push_back(cell);
    sharedX = cell->X();
    sharedY = cell->Y();
    previousState = before;
    return true;
}

bool NonogramMove::TryToAddCell(const std::shared_ptr<NonogramCell>& cell) {
    if (affectedCells.empty()) {
        return TryToAddFirstCell(cell);
    }
    if (cell->State() != previousState ||
        std::find(affectedCells.begin(), affectedCells.end(), cell) != affectedCells.end()) {
        return false;
    }
    const bool inColumn = sharedX && *sharedX == cell->X();
    const bool inRow = sharedY && *sharedY == cell->Y();
    if (!inColumn && !inRow) {
        return false;
    }
    if (!PerformOnSingleCell(*cell)) {
        return false;
    }
    affectedCells.push_back(cell);
    // The first further cell decides the lock.
    if (sharedX && *sharedX == cell->X()) sharedY.reset();
    // After (2,2) and then (2,3), sharedY is already empty here, so column 2 stays locked.
    if (sharedY && *sharedY == cell->Y()) sharedX.reset();
    return true;
}

bool NonogramMove::Undo() {
    bool changed = false;
    for (const auto& cell : affectedCells) {
        // SetState stands left of ||, so it runs for every cell even after one has changed.
        changed = cell->SetState(previousState) == CellChangeResult::Success || changed;
    }
    return changed;
}

bool NonogramMove::CanUndoChangeACell() const {
    return std::any_of(affectedCells.begin(), affectedCells.end(),
                       [this](const auto& cell) { return cell->Decide(previousState) == CellChangeResult::Success; });
}

}  // namespace Quintara::Nonogram

#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "nonogram/board/NonogramCell.h"

namespace Quintara::Nonogram {

// One drag with one tool. It locks itself to the first cell's column or row as soon as a
// second cell joins, and takes only cells in the state the first cell had before the move.
class NonogramMove {
public:
    virtual ~NonogramMove() = default;

    // Applies the move's change to one cell; true on Success.
    virtual bool PerformOnSingleCell(NonogramCell& cell) = 0;
    bool IsValid() const { return !affectedCells.empty(); }

    // Tries to make the cell part of the move; true when it joined.
    bool TryToAddCell(const std::shared_ptr<NonogramCell>& cell);
    // Asks every affected cell, in order, for the state it had before; true when at least
    // one of them changed.
    bool Undo();
    // Whether Undo would change at least one cell now.
    bool CanUndoChangeACell() const;

    std::vector<std::shared_ptr<NonogramCell>> affectedCells;
    NonogramCellState previousState = NonogramCellState::Blank;
    std::optional<int> sharedX;
    std::optional<int> sharedY;

private:
    bool TryToAddFirstCell(const std::shared_ptr<NonogramCell>& cell);
};

}  // namespace Quintara::Nonogram

#pragma once

namespace Quintara::Nonogram {

// The answer to one cell change attempt.
enum class CellChangeResult {
    Success = 0,           // applied
    Redundant = 1,         // the cell already had that state
    BlockedByMistake = 2,  // refused as a wrong move, or the cell is locked by force
    BlockedByState = 3,    // refused because of the cell's current state
    BlockedByPowerup = 4,  // a powerup owns the cell
};

}  // namespace Quintara::Nonogram

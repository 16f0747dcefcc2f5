#pragma once

namespace Quintara::Nonogram {

// A cell's state; these integers are what a saved grid stores.
enum class NonogramCellState {
    CrossedByPowerup = -2,
    Crossed = -1,
    Blank = 0,
    Painted = 1,
    PaintedByPowerup = 2,
};

}  // namespace Quintara::Nonogram

#pragma once
#include "nonogram/board/NonogramCellState.h"
#include "nonogram/board/NonogramChange.h"

namespace Quintara::Nonogram {

// One cell shown in a state.
class NonogramCellChange : public NonogramChange {
public:
    NonogramCellChange(int x, int y, NonogramCellState state) : X(x), Y(y), State(state) {}

    int X;
    int Y;
    NonogramCellState State;
};

}  // namespace Quintara::Nonogram

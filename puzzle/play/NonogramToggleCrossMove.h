#pragma once
#include "puzzle/play/NonogramMove.h"

namespace Quintara::Nonogram {

// Cross: a crossed cell to Blank, any other to Crossed.
class NonogramToggleCrossMove : public NonogramMove {
public:
    bool PerformOnSingleCell(NonogramCell& cell) override { return cell.ToggleCross() == CellChangeResult::Success; }
};

}  // namespace Quintara::Nonogram

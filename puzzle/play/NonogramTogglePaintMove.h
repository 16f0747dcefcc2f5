#pragma once
#include "puzzle/play/NonogramMove.h"

namespace Quintara::Nonogram {

// Pencil: a painted cell to Blank, any other to Painted.
class NonogramTogglePaintMove : public NonogramMove {
public:
    bool PerformOnSingleCell(NonogramCell& cell) override { return cell.TogglePaint() == CellChangeResult::Success; }
};

}  // namespace Quintara::Nonogram

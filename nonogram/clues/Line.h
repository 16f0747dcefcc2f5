#pragma once
#include "nonogram/clues/LineType.h"

namespace Quintara::Nonogram {

// One column or row of the board.
struct Line {
    LineType Type = LineType::Column;
    int Index = 0;
    friend bool operator==(const Line&, const Line&) = default;
};

}  // namespace Quintara::Nonogram

#pragma once
#include "nonogram/board/NonogramChange.h"
#include "nonogram/clues/LineType.h"

namespace Quintara::Nonogram {

// The clue of one line is to be marked.
class ClueMarkedChange : public NonogramChange {
public:
    ClueMarkedChange(int index, Nonogram::LineType lineType) : Index(index), LineType(lineType) {}

    int Index;
    Nonogram::LineType LineType;
};

}  // namespace Quintara::Nonogram

#pragma once
#include <vector>

#include "nonogram/clues/ExpertSegment.h"

namespace Quintara::Nonogram {

// A stored expert clue: it covers LineCount (1 or 2) adjacent lines, and its segments list
// the groups of picture cells in order from the start of the line.
struct ExpertClue {
    int LineCount = 1;
    std::vector<ExpertSegment> Segments;
};

}  // namespace Quintara::Nonogram

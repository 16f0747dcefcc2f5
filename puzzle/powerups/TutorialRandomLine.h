#pragma once
#include <memory>
#include <vector>

#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramChange.h"
#include "nonogram/clues/Line.h"

namespace Quintara::Tutorial {

// The random-line powerup's rule for a tutorial: the line is fixed when the rule is made instead
// of drawn, and revealed with the powerup's own reveal rule.
class TutorialRandomLine {
public:
    TutorialRandomLine(Nonogram::LineType type, int lineIndex, Nonogram::NonogramBoard& playedBoard)
        : lineType(type), index(lineIndex), board(playedBoard) {}

    // The fixed line.
    Nonogram::Line ChooseLine() const { return {lineType, index}; }
    // Reveals the given line (not the fixed one: the caller passes what ChooseLine gave) and
    // returns one cell change per cell that changed, in line order; cells already revealed or
    // refused are left out.
    std::vector<std::shared_ptr<Nonogram::NonogramChange>> Run(Nonogram::LineType type, int lineIndex);

private:
    Nonogram::LineType lineType;
    int index;
    Nonogram::NonogramBoard& board;
};

}  // namespace Quintara::Tutorial

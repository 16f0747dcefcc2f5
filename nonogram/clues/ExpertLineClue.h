#pragma once
#include <functional>
#include <vector>

#include "nonogram/clues/ExpertClue.h"
#include "nonogram/clues/ExpertSegment.h"
#include "nonogram/clues/LineClue.h"

namespace Quintara::Nonogram {

// A stored clue over one or two adjacent lines. A group is a set of painted cells connected
// side by side along a line, or across the two lines at the same position (diagonal
// neighbours are separate groups).
class ExpertLineClue : public LineClue {
public:
    // One group of painted cells found on the current board.
    struct ExpertSegmentStatus {
        ExpertSegment segment;
        bool leftSideIsFullyFilled = true;
        bool rightSideIsFullyFilled = true;
        int startCellIndex = 0;
        bool paired = false;
    };

    // cellLines: the clue's lines in order (left column then right; upper row then lower),
    // all of one length. More than two lines (or none) throw std::invalid_argument
    // "Unsupported expert line count". The clue's segments are copies of the asset's.
    ExpertLineClue(std::vector<CellLine> cellLines, const ExpertClue& expertClue, LineType type);

    bool RefreshFulfillment() override;
    bool IsMultiLined() const { return expertClue.LineCount > 1; }
    const std::vector<CellLine>& CellLines() const { return cellLines; }

    static bool HasConnectedPaintedCells(bool firstIsPainted, bool firstWasPainted, bool secondIsPainted,
                                         bool secondWasPainted);

    // The groups of a line pair, given what is painted and what is blank at (line, position).
    // The level content check runs it over a solution, the clue over the current cells.
    using CellTest = std::function<bool(int line, int position)>;
    static std::vector<ExpertSegmentStatus> FindGroups(int lineCount, int length, const CellTest& isPainted,
                                                       const CellTest& isBlank);

private:
    std::vector<CellLine> cellLines;
    ExpertClue expertClue;
    int length;
};

}  // namespace Quintara::Nonogram

#pragma once
#include "puzzle/screen/BoardGraphics.h"

namespace Quintara::Nonogram {

// Highlight patterns over the board view.
struct BoardAnimatorLib {
    static void HighlightLine(BoardGraphics& board, LineType lineType, int lineIndex, HighlightType highlightType);
    static void UnhighlightLine(BoardGraphics& board, LineType lineType, int lineIndex);
    // Column i's cells from the top down to row i and row i's cells from the left up to column
    // i - 1, with the scan highlight, and the clues of column i and row i lit; each only where
    // that line exists.
    static void HighlightCluesColumnAndRowUntilIntersection(BoardGraphics& board, int index);
    static void UnhighlightCluesColumnAndRowUntilIntersection(BoardGraphics& board, int index);
};

}  // namespace Quintara::Nonogram

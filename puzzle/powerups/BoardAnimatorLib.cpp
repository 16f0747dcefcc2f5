/*
 * Draws highlight patterns over the board view by walking cells along a column or row and passing
 * each position to a callback. The two templates hold the geometry, and the public methods supply
 * what happens per cell or clue, so a highlight and its matching unhighlight cover the same cells.
 * No state is kept here.
 */
#include "puzzle/powerups/BoardAnimatorLib.h"

#include <algorithm>

#include "puzzle/screen/CluesGraphics.h"

namespace Quintara::Nonogram {

namespace {
// Walks from cell 0 through cellLimit inclusive, cut to the line's last cell. A line index outside
// the board visits nothing, and so does a limit of -1.
template <class F>
void ForCellsOfLine(BoardGraphics& board, LineType lineType, int lineIndex, int cellLimit, F&& f) {
    const int width = board.GetLineAmount(LineType::Column);
    const int height = board.GetLineAmount(LineType::Row);
    if (lineType == LineType::Column) {
        if (lineIndex < 0 || lineIndex >= width) return;
        for (int y = 0; y <= std::min(cellLimit, height - 1); ++y) f(lineIndex, y);
    } else {
        if (lineIndex < 0 || lineIndex >= height) return;
        for (int x = 0; x <= std::min(cellLimit, width - 1); ++x) f(x, lineIndex);
    }
}

// The row stops at index - 1 because the column walk has already covered the crossing cell. Index
// 2 on a 5 by 5 board gives column 2, rows 0 to 2, then row 2, columns 0 and 1.
template <class Cell, class Clue>
void ColumnAndRowUntilIntersection(BoardGraphics& board, int index, Cell&& cell, Clue&& clue) {
    const int width = board.GetLineAmount(LineType::Column);
    const int height = board.GetLineAmount(LineType::Row);
    ForCellsOfLine(board, LineType::Column, index, index, cell);
    ForCellsOfLine(board, LineType::Row, index, index - 1, cell);
    // On a board 5 wide and 2 high, index 3 lights the clue of column 3 but no row clue. These
    // tests check the upper bound alone, so index must be zero or more.
    if (index < width) clue(LineType::Column, index);
    if (index < height) clue(LineType::Row, index);
}
}  // namespace

void BoardAnimatorLib::HighlightLine(BoardGraphics& board, LineType lineType, int lineIndex,
                                     HighlightType highlightType) {
    // The limit exceeds any real line length, so the walk covers the whole line.
    ForCellsOfLine(board, lineType, lineIndex, 1 << 30,
                   [&](int x, int y) { board.HighlightCell(x, y, highlightType); });
}

void BoardAnimatorLib::UnhighlightLine(BoardGraphics& board, LineType lineType, int lineIndex) {
    ForCellsOfLine(board, lineType, lineIndex, 1 << 30, [&](int x, int y) { board.UnhighlightCell(x, y); });
}

void BoardAnimatorLib::HighlightCluesColumnAndRowUntilIntersection(BoardGraphics& board, int index) {
    ColumnAndRowUntilIntersection(
        board, index, [&](int x, int y) { board.HighlightCell(x, y, HighlightType::Scan); },
        [&](LineType type, int i) { board.Clues().HighlightClue(type, i); });
}

void BoardAnimatorLib::UnhighlightCluesColumnAndRowUntilIntersection(BoardGraphics& board, int index) {
    ColumnAndRowUntilIntersection(
        board, index, [&](int x, int y) { board.UnhighlightCell(x, y); },
        [&](LineType type, int i) { board.Clues().UnhighlightClue(type, i); });
}

}  // namespace Quintara::Nonogram

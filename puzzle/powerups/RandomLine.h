#pragma once
#include <memory>
#include <vector>

#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramChange.h"
#include "nonogram/clues/Line.h"

namespace Quintara::Nonogram {

// The random-line rule. The lines form one cycle: the columns 0..W-1, then the rows 0..H-1,
// then column 0 again. The chosen line is the first line at least 10 steps after a given one
// that still holds a cell not correctly marked.
class RandomLine {
public:
    static constexpr int MinimumStepsUntilStop = 10;

    explicit RandomLine(NonogramBoard& playedBoard) : board(playedBoard) {}

    // When no line qualifies the walk stops after one extra lap, on the line 10 steps ahead.
    Line ChooseLine(LineType lineType, int lineIndex) const;
    bool IsChoosableLine(LineType lineType, int lineIndex) const;
    // Reveals every cell of the line with the powerup; a record per changed cell, in line order.
    std::vector<std::shared_ptr<NonogramChange>> Run(LineType lineType, int lineIndex);

    // The line after the given one in the cycle of a board of the given size.
    static Line NextLine(Line line, int width, int height);
    // Reveals the cells of a line with the powerup and records the ones that changed.
    static std::vector<std::shared_ptr<NonogramChange>> RevealLine(NonogramBoard& board, LineType lineType,
                                                                   int lineIndex);

private:
    NonogramBoard& board;
};

}  // namespace Quintara::Nonogram

/*
 * Holds the rule that walks the cycle of lines and the reveal that turns a chosen line into change
 * records. ChooseLine steps with NextLine and tests with IsChoosableLine without altering the
 * board, while Run and the static RevealLine do alter it.
 */
#include "puzzle/powerups/RandomLine.h"

#include "nonogram/board/NonogramCellChange.h"

namespace Quintara::Nonogram {

// On a 3 x 2 board column 2 is followed by row 0, and row 1 by column 0.
Line RandomLine::NextLine(Line line, int width, int height) {
    const int count = line.Type == LineType::Column ? width : height;
    if (line.Index + 1 < count) return {line.Type, line.Index + 1};
    return {line.Type == LineType::Column ? LineType::Row : LineType::Column, 0};
}

bool RandomLine::IsChoosableLine(LineType lineType, int lineIndex) const {
    for (const auto& cell : board.GetCellLine(lineType, lineIndex))
        if (!cell->IsExplicitlySolved()) return true;
    return false;
}

Line RandomLine::ChooseLine(LineType lineType, int lineIndex) const {
    const int width = board.Width();
    const int height = board.Height();
    Line current{lineType, lineIndex};
    // A board without lines would give the walk nothing to step through, so the start comes back
    // unchanged.
    if (width + height == 0) return current;
    // One lap beyond the minimum walk visits every line; nothing choosable after it means none is.
    const int maxMoves = MinimumStepsUntilStop + width + height;
    int steps = MinimumStepsUntilStop;
    int moves = 0;
    // The first ten moves are unconditional; after them the walk goes on only while the current
    // line is fully solved.
    while (steps > 0 || !IsChoosableLine(current.Type, current.Index)) {
        if (moves == maxMoves) break;
        current = NextLine(current, width, height);
        --steps;
        ++moves;
    }
    return current;
}

std::vector<std::shared_ptr<NonogramChange>> RandomLine::RevealLine(NonogramBoard& board, LineType lineType,
                                                                    int lineIndex) {
    std::vector<std::shared_ptr<NonogramChange>> changes;
    for (const auto& cell : board.GetCellLine(lineType, lineIndex)) {
        // A cell that refuses the reveal or already has it leaves no record, so the animation
        // skips it.
        if (cell->RevealWithPowerup() == CellChangeResult::Success)
            changes.push_back(std::make_shared<NonogramCellChange>(cell->X(), cell->Y(), cell->State()));
    }
    return changes;
}

std::vector<std::shared_ptr<NonogramChange>> RandomLine::Run(LineType lineType, int lineIndex) {
    return RevealLine(board, lineType, lineIndex);
}

}  // namespace Quintara::Nonogram

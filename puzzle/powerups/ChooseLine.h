#pragma once
#include <memory>
#include <vector>

#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramChange.h"
#include "nonogram/clues/LineType.h"

namespace Quintara::Nonogram {

// The choose-line rule: solves the line the player picked with powerup cells.
class ChooseLine {
public:
    explicit ChooseLine(NonogramBoard& playedBoard) : board(playedBoard) {}

    // A record per cell that changed, in line order (a column top-down, a row left to right).
    std::vector<std::shared_ptr<NonogramChange>> SolveLine(LineType lineType, int lineIndex);

private:
    NonogramBoard& board;
};

}  // namespace Quintara::Nonogram

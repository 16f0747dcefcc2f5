#pragma once
#include <memory>
#include <vector>

#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramChange.h"

namespace Quintara::Nonogram {

// The error-scan rule: names the columns and rows holding an explicitly wrong cell, without
// changing the board.
class ErrorScan {
public:
    explicit ErrorScan(const NonogramBoard& playedBoard) : board(playedBoard) {}

    // One ClueMarkedChange per wrong column (ascending), then one per wrong row, in the order
    // of their first wrong cell in a column-by-column walk.
    std::vector<std::shared_ptr<NonogramChange>> Run() const;

private:
    const NonogramBoard& board;
};

}  // namespace Quintara::Nonogram

/*
 * Walks the board for explicitly wrong cells and reports each affected column and row once, as
 * clue marks.
 */
#include "puzzle/powerups/ErrorScan.h"

#include <algorithm>

#include "nonogram/board/ClueMarkedChange.h"

namespace Quintara::Nonogram {

std::vector<std::shared_ptr<NonogramChange>> ErrorScan::Run() const {
    std::vector<int> columns;
    std::vector<int> rows;
    // Keeps first-seen order without duplicates. Wrong cells (0,3), (2,1) and (2,3) give columns
    // 0, 2 and rows 3, 1, so four changes.
    auto addOnce = [](std::vector<int>& set, int value) {
        if (std::find(set.begin(), set.end(), value) == set.end()) set.push_back(value);
    };
    for (int x = 0; x < board.Width(); ++x) {
        for (int y = 0; y < board.Height(); ++y) {
            if (!board.Cell(x, y).IsExplicitlyWrong()) continue;
            addOnce(columns, x);
            addOnce(rows, y);
        }
    }
    std::vector<std::shared_ptr<NonogramChange>> changes;
    for (int x : columns) changes.push_back(std::make_shared<ClueMarkedChange>(x, LineType::Column));
    for (int y : rows) changes.push_back(std::make_shared<ClueMarkedChange>(y, LineType::Row));
    return changes;
}

}  // namespace Quintara::Nonogram

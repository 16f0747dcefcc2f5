#pragma once
#include <vector>

#include "nonogram/clues/ExpertClue.h"
#include "nonogram/levels/BaseLevelConfig.h"

namespace Quintara::Nonogram {

// A level whose clues are stored with it; a clue may cover two adjacent lines.
class ExpertLevelConfig : public BaseLevelConfig {
public:
    std::vector<ExpertClue> ColumnClues;  // columns from left to right
    std::vector<ExpertClue> RowClues;     // rows from top to bottom
};

}  // namespace Quintara::Nonogram

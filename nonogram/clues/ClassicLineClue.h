#pragma once
#include <vector>

#include "nonogram/clues/LineClue.h"

namespace Quintara::Nonogram {

// A clue computed from the solution: one segment per run of picture cells. A number counts
// as done when it can be matched for certain from one end of the line, over crossed cells
// and runs already matched in order.
class ClassicLineClue : public LineClue {
public:
    ClassicLineClue(CellLine line, LineType type);

    bool RefreshFulfillment() override;

    const CellLine& Line() const { return line; }

private:
    void CollectCurrentRuns();
    int StartToEndPass();
    void EndToStartPass(int first);

    CellLine line;
    std::vector<int> currentRuns_;  // reused between refreshes
};

}  // namespace Quintara::Nonogram

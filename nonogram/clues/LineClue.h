#pragma once
#include <memory>
#include <vector>

#include "nonogram/clues/LineType.h"
#include "nonogram/clues/Segment.h"

namespace Quintara::Nonogram {

class NonogramCell;
using CellLine = std::vector<std::shared_ptr<NonogramCell>>;

// The clue of one line (or, for expert levels, of two adjacent lines): its numbers in order
// from the line's start, each with its own fulfilled flag, and the whole-clue answer.
class LineClue {
public:
    virtual ~LineClue() = default;
    LineClue(const LineClue&) = delete;
    LineClue& operator=(const LineClue&) = delete;

    // Recomputes every flag from the current cells; returns the new Fulfilled.
    virtual bool RefreshFulfillment() = 0;
    void SetFulfillmentForAll(bool value);

    std::vector<std::unique_ptr<Segment>> Segments;
    LineType Type = LineType::Column;
    bool Fulfilled = false;

protected:
    LineClue() = default;
};

}  // namespace Quintara::Nonogram

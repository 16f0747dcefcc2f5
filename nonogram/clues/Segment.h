#pragma once

namespace Quintara::Nonogram {

// One number of a clue: the length of one group of picture cells, and whether the clue
// views show it as done.
class Segment {
public:
    explicit Segment(int cellCount) : paintedCellCount(cellCount) {}
    virtual ~Segment() = default;
    Segment(const Segment&) = default;
    Segment& operator=(const Segment&) = default;

    int PaintedCellCount() const { return paintedCellCount; }

    bool Fulfilled = false;
    int paintedCellCount;
};

}  // namespace Quintara::Nonogram

#pragma once
#include "nonogram/clues/Segment.h"

namespace Quintara::Nonogram {

// A segment of an expert clue. BeginLine and EndLine say which of the clue's lines hold the
// group's painted cells: 0 the first line, 1 the second; (0, 1) means both.
class ExpertSegment : public Segment {
public:
    ExpertSegment() : Segment(0) {}
    ExpertSegment(int cellCount, int beginLine, int endLine)
        : Segment(cellCount), BeginLine(beginLine), EndLine(endLine) {}

    // Equal when count and both lines match; the fulfilled flag is not compared.
    friend bool operator==(const ExpertSegment& a, const ExpertSegment& b) {
        return a.paintedCellCount == b.paintedCellCount && a.BeginLine == b.BeginLine && a.EndLine == b.EndLine;
    }
    // Equality with any segment: false unless the other one is an expert segment too.
    bool Equals(const Segment& other) const {
        const auto* expert = dynamic_cast<const ExpertSegment*>(&other);
        return expert != nullptr && *this == *expert;
    }

    int BeginLine = 0;
    int EndLine = 0;
};

}  // namespace Quintara::Nonogram

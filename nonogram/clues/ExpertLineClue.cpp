/*
 * Compares a stored clue with the groups of painted cells found on its one or two lines.
 * FindGroups scans from the start, recording each group's size, its lines and whether a blank
 * precedes it, then RightSidePass adds the same knowledge from the end. A refresh first tries to
 * match the whole clue, lines included. Failing that, it marks single numbers from both ends,
 * going inwards only while no blank leaves the order uncertain.
 */
#include "nonogram/clues/ExpertLineClue.h"

#include <stdexcept>

#include "nonogram/board/NonogramCell.h"

namespace Quintara::Nonogram {

namespace {

// Walks back from the end until the first blank; the groups not yet passed lose their right-side
// flag. The blank test comes before the step to the previous group, so a blank beside a group's
// first cell, in the other line, still counts against that group. Start positions must ascend, as
// FindGroups delivers them.
void RightSidePass(std::vector<ExpertLineClue::ExpertSegmentStatus>& groups, int lineCount, int length,
                   const ExpertLineClue::CellTest& isBlank) {
    if (groups.empty()) return;
    int current = static_cast<int>(groups.size()) - 1;
    for (int j = length - 1; j >= 0; --j) {
        if (isBlank(0, j) || (lineCount == 2 && isBlank(1, j))) {
            for (int k = 0; k <= current; ++k) groups[k].rightSideIsFullyFilled = false;
            return;
        }
        if (j <= groups[current].startCellIndex) {
            if (--current < 0) return;
        }
    }
}

// Turns the -1 marks left from opening a group into final line numbers: (-1, 1) becomes (1, 1),
// (0, -1) becomes (0, 0), and (0, 1) stays as it is.
void CloseGroup(ExpertSegment& segment) {
    if (segment.BeginLine == -1) {
        segment.BeginLine = 1;  // only in the second line
    } else if (segment.EndLine == -1) {
        segment.EndLine = 0;  // only in the first line
    }
}

}  // namespace

ExpertLineClue::ExpertLineClue(std::vector<CellLine> lines, const ExpertClue& clue, LineType type) {
    if (lines.empty() || lines.size() > 2) {
        throw std::invalid_argument("Unsupported expert line count");
    }
    if (lines.size() == 2 && lines[0].size() != lines[1].size()) {
        throw std::invalid_argument("Expert clue lines differ in length");
    }
    cellLines = std::move(lines);
    expertClue = clue;
    Type = type;
    length = static_cast<int>(cellLines[0].size());
    for (const auto& segment : expertClue.Segments) {
        // The copies must stay ExpertSegment objects, because Equals rejects any other kind of
        // segment.
        Segments.push_back(std::make_unique<ExpertSegment>(segment));
    }
    RefreshFulfillment();
}

// A group goes on only if one and the same line is painted at both the previous and the current
// position; a change from one line to the other is a diagonal step and ends it.
bool ExpertLineClue::HasConnectedPaintedCells(bool firstIsPainted, bool firstWasPainted, bool secondIsPainted,
                                              bool secondWasPainted) {
    return (firstIsPainted && firstWasPainted) || (secondIsPainted && secondWasPainted);
}

std::vector<ExpertLineClue::ExpertSegmentStatus> ExpertLineClue::FindGroups(int lineCount, int length,
                                                                            const CellTest& isPainted,
                                                                            const CellTest& isBlank) {
    std::vector<ExpertSegmentStatus> groups;
    bool clearSoFar = true;
    bool open = false;
    if (lineCount == 1) {
        for (int i = 0; i < length; ++i) {
            if (isPainted(0, i)) {
                if (!open) {
                    groups.push_back({ExpertSegment(0, 0, 0), clearSoFar, true, i, false});
                    open = true;
                }
                ++groups.back().segment.paintedCellCount;
            } else {
                open = false;
            }
            if (isBlank(0, i)) clearSoFar = false;
        }
    } else {
        bool firstWas = false;
        bool secondWas = false;
        for (int p = 0; p < length; ++p) {
            const bool first = isPainted(0, p);
            const bool second = isPainted(1, p);
            // Closing comes before opening, so a diagonal step ends one group and starts the next
            // at the same position. For PP.. over ..P. this gives a group of 2 in the first line
            // and one of 1 in the second.
            if (open && !HasConnectedPaintedCells(first, firstWas, second, secondWas)) {
                CloseGroup(groups.back().segment);
                open = false;
            }
            if (!open && (first || second)) {
                groups.push_back({ExpertSegment(0, -1, -1), clearSoFar, true, p, false});
                open = true;
            }
            if (first) {
                groups.back().segment.BeginLine = 0;
                ++groups.back().segment.paintedCellCount;
            }
            if (second) {
                groups.back().segment.EndLine = 1;
                ++groups.back().segment.paintedCellCount;
            }
            // In a pair of lines a blank can lie beside the open group as well as before it, so
            // that group loses its flag too. Groups opened later inherit the cleared value.
            if (clearSoFar && (isBlank(0, p) || isBlank(1, p))) {
                if (open) groups.back().leftSideIsFullyFilled = false;
                clearSoFar = false;
            }
            firstWas = first;
            secondWas = second;
        }
        if (open) CloseGroup(groups.back().segment);
    }
    RightSidePass(groups, lineCount, length, isBlank);
    return groups;
}

bool ExpertLineClue::RefreshFulfillment() {
    SetFulfillmentForAll(false);
    const int lineCount = static_cast<int>(cellLines.size());
    auto groups = FindGroups(
        lineCount, length, [this](int line, int pos) { return cellLines[line][pos]->IsPainted(); },
        [this](int line, int pos) { return cellLines[line][pos]->IsBlank(); });
    // Both loops below index Segments by group number, which needs at least as many numbers as
    // groups.
    if (Segments.size() < groups.size()) {
        return false;
    }
    if (groups.size() == Segments.size()) {
        bool same = true;
        for (std::size_t i = 0; i < groups.size() && same; ++i) {
            same = groups[i].segment.Equals(*Segments[i]);
        }
        if (same) {
            SetFulfillmentForAll(true);
            return true;
        }
    }
    if (!Segments.empty()) {
        // Pairing compares counts only; the lines of a group matter only for the whole clue.
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (!groups[i].leftSideIsFullyFilled ||
                groups[i].segment.PaintedCellCount() != Segments[i]->PaintedCellCount()) {
                break;
            }
            groups[i].paired = true;
            Segments[i]->Fulfilled = true;
        }
        for (std::size_t k = 0; k < groups.size(); ++k) {
            const auto& group = groups[groups.size() - 1 - k];
            auto& segment = *Segments[Segments.size() - 1 - k];
            // A group paired from the start ends this loop, so it cannot also mark a number at the
            // end. With ..XP over ..XX and numbers 1, 1, the only group has blanks before it but
            // none after it, so just the last number is marked.
            if (!group.rightSideIsFullyFilled || group.paired ||
                group.segment.PaintedCellCount() != segment.PaintedCellCount()) {
                break;
            }
            segment.Fulfilled = true;
        }
    }
    return false;
}

}  // namespace Quintara::Nonogram

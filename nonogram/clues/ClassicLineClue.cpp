/*
 * Works out the numbers of one line from its solution and marks which of them the painted cells
 * already satisfy. The constructor builds the segments once; a refresh then clears the flags,
 * collects the painted runs and compares the two lists. If they differ and there are no more runs
 * than numbers, one pass matches from the start and hands its stopping position to a second pass
 * from the end, so that no run is matched twice.
 */
#include "nonogram/clues/ClassicLineClue.h"

#include "nonogram/board/NonogramCell.h"

namespace Quintara::Nonogram {

namespace {

template <class IsOn>
void CollectRuns(const CellLine& line, IsOn isOn, std::vector<int>& runs) {
    runs.clear();
    bool inRun = false;
    for (const auto& cell : line) {
        if (isOn(*cell)) {
            // A run enters as 0 and is counted up from its first cell on, so "##.#" gives 2, 1.
            if (!inRun) runs.push_back(0);
            ++runs.back();
            inRun = true;
        } else {
            inRun = false;
        }
    }
}

}  // namespace

ClassicLineClue::ClassicLineClue(CellLine cells, LineType type) : line(std::move(cells)) {
    std::vector<int> solutionRuns;
    CollectRuns(
        line, [](const NonogramCell& cell) { return cell.ShouldBePainted(); }, solutionRuns);
    for (int size : solutionRuns) {
        Segments.push_back(std::make_unique<Segment>(size));
    }
    Type = type;
    RefreshFulfillment();
}

void ClassicLineClue::CollectCurrentRuns() {
    CollectRuns(
        line, [](const NonogramCell& cell) { return cell.IsPainted(); }, currentRuns_);
}

bool ClassicLineClue::RefreshFulfillment() {
    SetFulfillmentForAll(false);
    CollectCurrentRuns();
    const auto& current = currentRuns_;
    // The start pass indexes Segments by run number, so a surplus of runs has to stop here.
    if (Segments.size() < current.size()) {
        return false;
    }
    if (current.size() == Segments.size()) {
        // A clue without numbers passes when nothing is painted, as there is nothing to compare.
        bool same = true;
        for (std::size_t i = 0; i < current.size() && same; ++i) {
            same = current[i] == Segments[i]->PaintedCellCount();
        }
        if (same) {
            SetFulfillmentForAll(true);
            return true;
        }
    }
    if (!Segments.empty()) {
        EndToStartPass(StartToEndPass());
    }
    return false;
}

// Matches runs from the line's start; returns the first position the end pass may look at.
int ClassicLineClue::StartToEndPass() {
    const int length = static_cast<int>(line.size());
    int pos = 0;
    for (std::size_t i = 0; i < currentRuns_.size(); ++i) {
        if (pos >= length) return pos;
        while (pos < length && line[pos]->IsCrossed()) ++pos;
        // With numbers 2, 1, 1 and cells XXPPX..P, the 2 matches at position 2, the blank at 5
        // returns 6, and the end pass looks only at 7 and 6.
        if (pos >= length || !line[pos]->IsPainted()) return pos + 1;  // a blank cell stops this side
        if (currentRuns_[i] != Segments[i]->PaintedCellCount()) return pos;
        Segments[i]->Fulfilled = true;
        pos += currentRuns_[i];
    }
    return pos;
}

// Matches runs from the line's end, never reaching cells before first.
void ClassicLineClue::EndToStartPass(int first) {
    int i = static_cast<int>(currentRuns_.size()) - 1;
    // Runs and numbers are both taken from their own last entry, since there may be fewer runs
    // than numbers.
    int j = static_cast<int>(Segments.size()) - 1;
    int a = static_cast<int>(line.size()) - 1;
    if (i < 0 || a < first) return;
    while (true) {
        while (line[a]->IsCrossed()) {
            if (--a < first) return;
        }
        if (!line[a]->IsPainted()) return;
        if (currentRuns_[i] != Segments[j]->PaintedCellCount()) return;
        Segments[j]->Fulfilled = true;
        a -= currentRuns_[i];
        --i;
        --j;
        if (i < 0 || a < first) return;
    }
}

}  // namespace Quintara::Nonogram

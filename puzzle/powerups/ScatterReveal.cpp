/*
 * Picks a random share of the unsolved cells and reveals them. SolveRandomCells takes the
 * candidates from the board, seeds a generator, lets PickRandomCells draw and turns each drawn
 * cell into a change record.
 */
#include "puzzle/powerups/ScatterReveal.h"

#include <chrono>
#include <cmath>

#include "nonogram/board/NonogramCellChange.h"

namespace Quintara::Nonogram {

int ScatterReveal::PickCount(int n, float percentage) {
    // Single precision on purpose: in double, 40 cells × 0.025f rounds up to 2.
    const float product = static_cast<float>(n) * percentage;
    // Rounding up means one unsolved cell still gives a pick: 1 × 0.025 becomes 1, and 41 × 0.025
    // = 1.025 becomes 2.
    return static_cast<int>(std::ceil(product));
}

// Yields 0 to 999, so unseeded picks have at most a thousand different seeds.
unsigned ScatterReveal::TimeSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}

std::vector<std::shared_ptr<NonogramCell>> ScatterReveal::PickRandomCells(
    std::vector<std::shared_ptr<NonogramCell>>& availableCells, float percentage, std::mt19937& random) {
    const int n = static_cast<int>(availableCells.size());
    // Keeps a percentage above 1 from asking for more cells than there are.
    const int k = std::min(n, PickCount(n, percentage));
    std::vector<std::shared_ptr<NonogramCell>> picked;
    picked.reserve(k);
    for (int i = 0; i < k; ++i) {
        std::uniform_int_distribution<int> draw(0, n - i - 1);
        const int r = draw(random);
        picked.push_back(availableCells[r]);
        // The last undrawn cell fills the gap, so the next draw, over a range one shorter, cannot
        // meet the same cell twice.
        availableCells[r] = availableCells[n - i - 1];
        availableCells[n - i - 1] = nullptr;
    }
    return picked;
}

std::vector<std::shared_ptr<NonogramChange>> ScatterReveal::SolveRandomCells() {
    auto available = board.GetUnsolvedCells();
    std::mt19937 random(seed_ ? *seed_ : TimeSeed());
    std::vector<std::shared_ptr<NonogramChange>> changes;
    for (const auto& cell : PickRandomCells(available, SolvingRatio, random)) {
        cell->RevealWithPowerup();
        // Built after the reveal, so the record carries the new state.
        changes.push_back(std::make_shared<NonogramCellChange>(cell->X(), cell->Y(), cell->State()));
    }
    return changes;
}

}  // namespace Quintara::Nonogram

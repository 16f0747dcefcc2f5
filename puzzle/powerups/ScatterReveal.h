#pragma once
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramChange.h"

namespace Quintara::Nonogram {

// The scatter-reveal rule: reveals a small random share of the cells that are not yet
// correctly marked, as powerup cells.
class ScatterReveal {
public:
    // Without a seed the pick is seeded with the millisecond part of the local time.
    explicit ScatterReveal(NonogramBoard& playedBoard, std::optional<unsigned> seed = std::nullopt)
        : board(playedBoard), seed_(seed) {}

    static constexpr float SolvingRatio = 0.025f;

    // Picks and reveals the cells; one NonogramCellChange per picked cell, in pick order.
    std::vector<std::shared_ptr<NonogramChange>> SolveRandomCells();

    // ceil(n × percentage) in single precision distinct cells, drawn without repetition; the
    // array is rearranged and its drawn tail entries emptied.
    static std::vector<std::shared_ptr<NonogramCell>> PickRandomCells(
        std::vector<std::shared_ptr<NonogramCell>>& availableCells, float percentage, std::mt19937& random);
    // The number of cells picked out of n.
    static int PickCount(int n, float percentage);
    // The seed of an unseeded pick: the millisecond part of the current local time.
    static unsigned TimeSeed();

private:
    NonogramBoard& board;
    std::optional<unsigned> seed_;
};

}  // namespace Quintara::Nonogram

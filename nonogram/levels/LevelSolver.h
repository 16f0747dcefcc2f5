#pragma once
#include <optional>
#include <vector>

#include "nonogram/board/BidimensionalBooleanMatrix.h"
#include "nonogram/clues/ExpertClue.h"
#include "nonogram/clues/LineType.h"
#include "nonogram/levels/BaseLevelConfig.h"

namespace Quintara::Nonogram {

// Counts the pictures that satisfy a level's clues, up to a limit, so that the content build
// can prove a level has exactly one. Every clue covers one line or two adjacent lines (the
// stored form of expert clues; a classic clue is a one-line clue of runs). Each line is
// settled by following every way its clue can be laid over the cells still open; cells left
// undecided are guessed, filled first, and the search stops at the limit.
class LevelSolver {
public:
    // columnClues from left to right and rowClues from top to bottom must cover the board
    // exactly, each clue 1 or 2 lines whose segments fit in them; otherwise std::invalid_argument.
    LevelSolver(int width, int height, const std::vector<ExpertClue>& columnClues,
                const std::vector<ExpertClue>& rowClues);

    // A classic level is solved against the clues its solution gives, an expert level against
    // its stored clues.
    static LevelSolver ForLevel(const BaseLevelConfig& level);

    // The one-line clues of a picture's columns or rows, as a classic level shows them.
    static std::vector<ExpertClue> ClassicClues(const BidimensionalBooleanMatrix& picture, LineType type);

    // The pictures that satisfy the clues, in the order found: the search stops when `limit`
    // (at least 1) are found or none is left.
    std::vector<BidimensionalBooleanMatrix> Solve(int limit = 2) const;

    // What line logic alone settles, with no guess: each clue in turn decides the cells on which
    // all its fitting layouts agree, given the cells known so far, until no clue decides more.
    // Per cell, row by row: -1 undecided, 0 empty, 1 painted; nothing when the clues contradict
    // each other. A result without undecided cells is the only solution.
    std::optional<std::vector<signed char>> SettleByLineLogic() const;

private:
    // One clue with the cells it covers.
    struct Unit {
        int LineCount = 1;
        std::vector<std::vector<int>> Cells;  // per line, the cell indexes in line order
        std::vector<int> Counts;              // per segment: painted cells
        std::vector<int> Masks;               // per segment: bit 0 first line, bit 1 second line
    };

    // Per cell: -1 open, 0 empty, 1 painted.
    using Grid = std::vector<signed char>;

    void AddUnits(const std::vector<ExpertClue>& clues, LineType type);
    // Decides every open cell of the unit that all fitting layouts agree on; false when none fits.
    bool SettleUnit(const Unit& unit, Grid& grid, std::vector<int>& decided) const;
    // Settles units until nothing changes, starting with the given ones; false on a contradiction.
    bool Propagate(Grid& grid, std::vector<int> pending) const;
    std::vector<int> AllUnits() const;
    void Search(Grid grid, std::vector<int> pending, int limit, std::vector<BidimensionalBooleanMatrix>& found) const;

    int width_;
    int height_;
    std::vector<Unit> units_;
    std::vector<int> unitOfCell_[2];  // per cell: its column clue and its row clue
};

}  // namespace Quintara::Nonogram

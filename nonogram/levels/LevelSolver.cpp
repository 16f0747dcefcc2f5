/*
 * Solves a board by line logic and guessing. The constructor turns each clue into a unit of cell
 * indexes, segment counts and line masks, and notes for each cell the two units that cross there;
 * neither changes afterwards, so the solving methods are const and work on a grid handed to them.
 * SettleUnit draws what one clue can tell, Propagate repeats that for the clues touched by new
 * cells, and Search guesses a cell when this comes to rest, then propagates again.
 */
#include "nonogram/levels/LevelSolver.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

#include "nonogram/levels/ExpertLevelConfig.h"

namespace Quintara::Nonogram {

namespace {

// Where a layout of a clue stands after some positions: `groups` groups closed, and when
// `open` one more group being laid with `count` cells over the lines in `mask`, the last
// position holding the cells `previous` (a bit per line).
struct Layout {
    // While a group is open, this is also the index of the segment being laid.
    int groups = 0;
    int count = 0;
    int mask = 0;
    int previous = 0;
    bool open = false;

    // Packs the fields into one number, distinct for each layout because Advance keeps count
    // within maxCount and mask and previous are below 4. With maxCount 3, an open layout with
    // groups 1, count 2, mask 1 and previous 1 gives 6, 25, 101 and at last 203.
    long Key(int maxCount) const {
        return ((((static_cast<long>(groups) * (maxCount + 1) + count) * 4 + mask) * 4 + previous) * 2) +
               (open ? 1 : 0);
    }
};

// A step from entry `from` of one layer to entry `to` of the next, taken by painting the cells of
// `symbol`.
struct Edge {
    int from;
    int to;
    int symbol;
};

// Advances a layout by one position whose cells are `symbol`. Cells at the same position
// in both lines belong to one group, as do cells side by side in one line; a position that
// touches none of the previous one's cells starts a new group.
bool Advance(const std::vector<int>& counts, const std::vector<int>& masks, const Layout& at, int symbol,
             Layout& next) {
    next = at;
    if (at.open) {
        // A shared bit means that a line goes on painted. After 01, the symbol 11 continues the
        // group, while 10 touches it only at a corner and starts a new one.
        if (symbol & at.previous) {
            next.count += std::popcount(static_cast<unsigned>(symbol));
            next.mask |= symbol;
            next.previous = symbol;
            // Too many cells or a wrong line can never be mended, so the layout is dropped now;
            // too few are judged when the group closes.
            return next.count <= counts[at.groups] && (next.mask & ~masks[at.groups]) == 0;
        }
        // The group ends here, so it must have its full count and have touched exactly the lines
        // of its segment.
        if (at.count != counts[at.groups] || at.mask != masks[at.groups]) return false;
        next = Layout{at.groups + 1};
    }
    if (symbol == 0) return true;
    // Painted cells after the last segment belong to no group.
    if (next.groups >= static_cast<int>(counts.size())) return false;
    next.open = true;
    next.count = std::popcount(static_cast<unsigned>(symbol));
    next.mask = symbol;
    next.previous = symbol;
    return next.count <= counts[next.groups] && (symbol & ~masks[next.groups]) == 0;
}

bool Complete(const std::vector<int>& counts, const std::vector<int>& masks, const Layout& at) {
    int groups = at.groups;
    // The end of the line closes an open group just as a gap would.
    if (at.open) {
        if (at.count != counts[groups] || at.mask != masks[groups]) return false;
        ++groups;
    }
    return groups == static_cast<int>(counts.size());
}

[[noreturn]] void Reject(const std::string& what) { throw std::invalid_argument("LevelSolver: " + what); }

}  // namespace

LevelSolver::LevelSolver(int width, int height, const std::vector<ExpertClue>& columnClues,
                         const std::vector<ExpertClue>& rowClues)
    : width_(width), height_(height) {
    if (width < 1 || height < 1) Reject("the board needs at least one cell");
    const auto cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // AddUnits overwrites every -1, because it throws unless the clues cover all lines of their
    // direction.
    unitOfCell_[0].assign(cells, -1);
    unitOfCell_[1].assign(cells, -1);
    AddUnits(columnClues, LineType::Column);
    AddUnits(rowClues, LineType::Row);
}

void LevelSolver::AddUnits(const std::vector<ExpertClue>& clues, LineType type) {
    const bool columns = type == LineType::Column;
    const char* kind = columns ? "column" : "row";
    const int lineAmount = columns ? width_ : height_;
    const int length = columns ? height_ : width_;
    int line = 0;
    for (const auto& clue : clues) {
        if (clue.LineCount != 1 && clue.LineCount != 2) {
            Reject(std::string("a ") + kind + " clue covers neither 1 nor 2 lines");
        }
        if (line + clue.LineCount > lineAmount) Reject(std::string("the ") + kind + " clues reach past the board");
        Unit unit;
        unit.LineCount = clue.LineCount;
        for (int l = 0; l < clue.LineCount; ++l, ++line) {
            std::vector<int> indexes;
            for (int p = 0; p < length; ++p) {
                // Cells are numbered row by row: on a board 5 wide, column 2 at position 3 is cell
                // 2 + 3 * 5 = 17.
                const int index = columns ? line + p * width_ : p + line * width_;
                indexes.push_back(index);
                // The index this unit gets when it is appended at the end of the loop.
                unitOfCell_[columns ? 0 : 1][index] = static_cast<int>(units_.size());
            }
            unit.Cells.push_back(std::move(indexes));
        }
        for (const auto& segment : clue.Segments) {
            if (segment.PaintedCellCount() < 1 || segment.PaintedCellCount() > clue.LineCount * length ||
                segment.BeginLine < 0 || segment.EndLine >= clue.LineCount || segment.BeginLine > segment.EndLine) {
                Reject(std::string("a ") + kind + " clue has an invalid segment");
            }
            unit.Counts.push_back(segment.PaintedCellCount());
            int mask = 0;
            for (int l = segment.BeginLine; l <= segment.EndLine; ++l) mask |= 1 << l;
            unit.Masks.push_back(mask);
        }
        units_.push_back(std::move(unit));
    }
    if (line != lineAmount) Reject(std::string("the ") + kind + " clues do not cover the board");
}

LevelSolver LevelSolver::ForLevel(const BaseLevelConfig& level) {
    const auto& solution = level.Solution;
    // Checked before ClassicClues reads the values by coordinates.
    if (solution.width < 1 || solution.height < 1 ||
        solution.values.size() !=
            static_cast<std::size_t>(solution.width) * static_cast<std::size_t>(solution.height)) {
        Reject("the level's solution is malformed");
    }
    if (const auto* expert = dynamic_cast<const ExpertLevelConfig*>(&level)) {
        return LevelSolver(solution.width, solution.height, expert->ColumnClues, expert->RowClues);
    }
    return LevelSolver(solution.width, solution.height, ClassicClues(solution, LineType::Column),
                       ClassicClues(solution, LineType::Row));
}

std::vector<ExpertClue> LevelSolver::ClassicClues(const BidimensionalBooleanMatrix& picture, LineType type) {
    const bool columns = type == LineType::Column;
    const int lineAmount = columns ? picture.Width() : picture.Height();
    const int length = columns ? picture.Height() : picture.Width();
    std::vector<ExpertClue> clues(static_cast<std::size_t>(lineAmount));
    for (int line = 0; line < lineAmount; ++line) {
        int run = 0;
        // Runs one step past the end, where the cell counts as empty, so that a run touching the
        // edge is closed too. Cells 1, 1, 0, 1 give the runs 2 and 1.
        for (int p = 0; p <= length; ++p) {
            const bool painted = p < length && (columns ? picture.Get(line, p) : picture.Get(p, line));
            if (painted) {
                ++run;
            } else if (run > 0) {
                clues[line].Segments.emplace_back(run, 0, 0);
                run = 0;
            }
        }
    }
    return clues;
}

// Walks forward through all partial layouts, then backward from the complete ones, so the work
// grows with the distinct states and not with the number of layouts. When it returns false, grid
// and decided are left as they were.
bool LevelSolver::SettleUnit(const Unit& unit, Grid& grid, std::vector<int>& decided) const {
    const int length = static_cast<int>(unit.Cells[0].size());
    // A symbol has one bit per line, so there are 2 or 4 of them.
    const int symbols = 1 << unit.LineCount;
    int maxCount = 0;
    for (int count : unit.Counts) maxCount = std::max(maxCount, count);

    // Forward: every layout reachable at each position over the cells' known values.
    std::vector<std::vector<Layout>> layers(static_cast<std::size_t>(length) + 1);
    std::vector<std::vector<Edge>> edges(static_cast<std::size_t>(length));
    layers[0].push_back(Layout{});
    // Index in the next layer by layout key; -1 when not yet there. Reset after each position.
    std::vector<int> slot(static_cast<std::size_t>(Layout{static_cast<int>(unit.Counts.size()) + 1}.Key(maxCount)), -1);
    for (int p = 0; p < length; ++p) {
        for (int symbol = 0; symbol < symbols; ++symbol) {
            bool fits = true;
            for (int l = 0; l < unit.LineCount && fits; ++l) {
                // An open cell, -1, admits both values.
                const signed char known = grid[unit.Cells[l][p]];
                fits = known < 0 || known == ((symbol >> l) & 1);
            }
            if (!fits) continue;
            for (int from = 0; from < static_cast<int>(layers[p].size()); ++from) {
                Layout next;
                if (!Advance(unit.Counts, unit.Masks, layers[p][from], symbol, next)) continue;
                // Ways that lead to the same layout share one entry. No layout closes more groups
                // than there are segments, so the key stays below the size of slot.
                int& to = slot[next.Key(maxCount)];
                if (to < 0) {
                    to = static_cast<int>(layers[p + 1].size());
                    layers[p + 1].push_back(next);
                }
                edges[p].push_back({from, to, symbol});
            }
        }
        if (layers[p + 1].empty()) return false;
        // Clears only the entries this position used, which is cheaper than refilling the table.
        for (const auto& layout : layers[p + 1]) slot[layout.Key(maxCount)] = -1;
    }

    // Backward: keep the layouts that can still complete the clue, and note per position
    // which cell values some complete layout uses.
    std::vector<char> alive(layers[length].size());
    bool any = false;
    for (std::size_t i = 0; i < alive.size(); ++i) {
        alive[i] = Complete(unit.Counts, unit.Masks, layers[length][i]);
        any = any || alive[i];
    }
    if (!any) return false;
    std::vector<int> used(static_cast<std::size_t>(length));
    for (int p = length - 1; p >= 0; --p) {
        std::vector<char> before(layers[p].size());
        for (const auto& edge : edges[p]) {
            // This step leads only to layouts that cannot complete the clue.
            if (!alive[edge.to]) continue;
            before[edge.from] = 1;
            used[p] |= 1 << edge.symbol;
        }
        // Now describes layer p, where the edges of position p - 1 arrive.
        alive = std::move(before);
    }

    // For a one-line clue of 4 on five open cells, the layouts 11110 and 01111 agree on the middle
    // three, which become painted; the outer two can be either and stay open.
    for (int p = 0; p < length; ++p) {
        for (int l = 0; l < unit.LineCount; ++l) {
            const int cell = unit.Cells[l][p];
            if (grid[cell] >= 0) continue;
            bool canPaint = false;
            bool canLeave = false;
            for (int symbol = 0; symbol < symbols; ++symbol) {
                if (!(used[p] & (1 << symbol))) continue;
                ((symbol >> l) & 1 ? canPaint : canLeave) = true;
            }
            if (canPaint != canLeave) {
                grid[cell] = canPaint ? 1 : 0;
                decided.push_back(cell);
            }
        }
    }
    return true;
}

// Ends because a unit is queued again only after a cell was newly decided, and cells are never
// reopened. On false, grid keeps what was settled before the contradiction.
bool LevelSolver::Propagate(Grid& grid, std::vector<int> pending) const {
    std::vector<char> queued(units_.size());
    for (int unit : pending) queued[unit] = 1;
    std::vector<int> decided;
    while (!pending.empty()) {
        const int unit = pending.back();
        pending.pop_back();
        // Cleared before settling, so that a crossing clue can queue this unit again later.
        queued[unit] = 0;
        decided.clear();
        if (!SettleUnit(units_[unit], grid, decided)) return false;
        for (int cell : decided) {
            for (const auto& owners : unitOfCell_) {
                const int other = owners[cell];
                // The unit itself need not run again: the new cells agree with all its layouts, so
                // they rule none out.
                if (other != unit && !queued[other]) {
                    queued[other] = 1;
                    pending.push_back(other);
                }
            }
        }
    }
    return true;
}

// Takes the grid by value, so that a failed guess leaves the caller's grid untouched.
void LevelSolver::Search(Grid grid, std::vector<int> pending, int limit,
                         std::vector<BidimensionalBooleanMatrix>& found) const {
    if (!Propagate(grid, std::move(pending))) return;
    int open = -1;
    for (std::size_t i = 0; i < grid.size() && open < 0; ++i) {
        if (grid[i] < 0) open = static_cast<int>(i);
    }
    if (open < 0) {
        // Every clue accepted this grid as it was settled, so it is a solution.
        BidimensionalBooleanMatrix& solution = found.emplace_back(width_, height_);
        for (std::size_t i = 0; i < grid.size(); ++i) solution.values[i] = grid[i] == 1;
        return;
    }
    // The two branches differ in this cell, so no picture is found twice.
    for (signed char guess : {1, 0}) {
        // Tested before each guess, since the first branch may already have reached the limit.
        if (static_cast<int>(found.size()) >= limit) return;
        Grid attempt = grid;
        attempt[open] = guess;
        // The other clues were already at rest, so only the two crossing at the guessed cell need
        // another look.
        Search(std::move(attempt), {unitOfCell_[0][open], unitOfCell_[1][open]}, limit, found);
    }
}

// Propagate takes units from the back, so the rows, which were added last, are settled first.
std::vector<int> LevelSolver::AllUnits() const {
    std::vector<int> all(units_.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    return all;
}

std::vector<BidimensionalBooleanMatrix> LevelSolver::Solve(int limit) const {
    std::vector<BidimensionalBooleanMatrix> found;
    // A limit below 1 is raised to 1.
    Search(Grid(unitOfCell_[0].size(), -1), AllUnits(), std::max(limit, 1), found);
    return found;
}

std::optional<std::vector<signed char>> LevelSolver::SettleByLineLogic() const {
    Grid grid(unitOfCell_[0].size(), -1);
    if (!Propagate(grid, AllUnits())) return std::nullopt;
    return grid;
}

}  // namespace Quintara::Nonogram

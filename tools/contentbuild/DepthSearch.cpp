/*
 * Reshapes a picture so that line logic needs more rounds to solve it, while a cost budget keeps
 * it close to the drawing. Deepen prices the cells, may hollow out the regions, then walks at
 * random from grid to grid, has LevelDepth measure the candidates and keeps the best scored one.
 * Tidy is a separate greedy pass for a picture that already meets the goal, so it fits after
 * Deepen with the same Goal. SourceText turns a picture into palette and grid text. The functions
 * share no state and leave the input picture as it is.
 */
#include "tools/contentbuild/DepthSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>

namespace Quintara::ContentBuild {

namespace {

constexpr char kBack = LevelPicture::kBackground;

// Score stays at its floor when line logic cannot solve the grid, so such a grid ranks below the
// solved ones.
struct Scored {
    LevelDepth Depth;
    double Score = -1e18;
};

}  // namespace

DepthSearch::Result DepthSearch::Deepen(const LevelPicture& picture, const Goal& goal) {
    const int width = picture.Width;
    const int height = picture.Height;
    const int cells = width * height;
    const auto index = [width](int x, int y) { return static_cast<std::size_t>(x + y * width); };
    const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
    const std::array<std::pair<int, int>, 4> steps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

    // What each cell costs to change: more where the drawing has an edge (a painted cell beside
    // another colour or the background) and for a background cell (painting it moves the outline),
    // `InteriorCost` inside a region of one colour (all eight neighbours of its colour).
    std::vector<int> cost(static_cast<std::size_t>(cells), 1);
    std::vector<char> interior(static_cast<std::size_t>(cells), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char own = picture.At(x, y);
            auto& price = cost[index(x, y)];
            if (own == kBack) {
                price = goal.EdgeCost;
                continue;
            }
            for (const auto& [dx, dy] : steps) {
                // Outside the picture counts as background, so a painted cell at the border is an
                // edge cell.
                const char other = inside(x + dx, y + dy) ? picture.At(x + dx, y + dy) : kBack;
                if (other != own) price = goal.EdgeCost;
            }
            bool surrounded = true;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    surrounded = surrounded && inside(x + dx, y + dy) && picture.At(x + dx, y + dy) == own;
                }
            }
            // A solid 5 by 5 picture has 9 such cells; its 16 rim cells keep EdgeCost, as their
            // neighbourhood leaves the grid.
            if (surrounded) {
                interior[index(x, y)] = 1;
                price = goal.InteriorCost;
            }
        }
    }
    const auto isolated = [&](const std::vector<char>& grid) {
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (grid[index(x, y)] == kBack) continue;
                bool alone = true;
                for (const auto& [dx, dy] : steps)
                    alone = alone && (!inside(x + dx, y + dy) || grid[index(x + dx, y + dy)] == kBack);
                count += alone;
            }
        }
        return count;
    };
    const int isolatedBefore = isolated(picture.Cells);
    // The length of the painted cells' outline: pairs of neighbouring cells one painted, one not.
    // Scattered single cells lengthen it most, lines and blocks least.
    const auto outline = [&](const std::vector<char>& grid) {
        // Looking only right and down counts each pair once. Away from the border a lone cell
        // gives 4 and a 2 by 2 block 8, against 16 for four scattered cells. The picture's border
        // adds nothing.
        int length = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool painted = grid[index(x, y)] != kBack;
                if (x + 1 < width) length += painted != (grid[index(x + 1, y)] != kBack);
                if (y + 1 < height) length += painted != (grid[index(x, y + 1)] != kBack);
            }
        }
        return length;
    };
    // In cost units, rounded down: 15 by 15 cells at 0.25 give 56, enough for 18 edge cells at
    // cost 3.
    const int budget = static_cast<int>(goal.Budget * cells);

    const auto score = [&](const std::vector<char>& grid, int spent) {
        Scored scored;
        Nonogram::BidimensionalBooleanMatrix solution(width, height);
        for (int i = 0; i < cells; ++i) solution.values[static_cast<std::size_t>(i)] = grid[i] != kBack;
        scored.Depth = LevelDepth::Of(solution);
        if (!scored.Depth.Solved) return scored;
        const double share = scored.Depth.FilledShare();
        // Rounds beyond the goal earn little: once it is met the search spends on fewer edits.
        const double rounds = std::min(scored.Depth.Rounds, goal.Rounds) +
                              0.25 * std::min(2, std::max(0, scored.Depth.Rounds - goal.Rounds));
        // Meeting the round goal adds 4 at once. With a goal of 8, 7 rounds earn 7, 8 earn 12 and
        // 10 or more earn 12.5. A first-round fraction 0.05 over the goal takes off 2, the whole
        // budget spent 1.5. Lone cells count only beyond those the drawing had.
        scored.Score = rounds + (scored.Depth.Rounds >= goal.Rounds ? 4.0 : 0.0) -
                       40.0 * std::max(0.0, scored.Depth.RoundOneFraction - goal.Fraction) -
                       30.0 * std::max(0.0, goal.MinShare - share) - 30.0 * std::max(0.0, share - goal.MaxShare) -
                       1.5 * spent / std::max(1, budget) - 1.0 * std::max(0, isolated(grid) - isolatedBefore) -
                       goal.Tidiness * outline(grid);
        return scored;
    };
    const auto reached = [&](const LevelDepth& depth) {
        return depth.Solved && depth.Rounds >= goal.Rounds && depth.RoundOneFraction <= goal.Fraction &&
               depth.FilledShare() >= goal.MinShare - 1e-9 && depth.FilledShare() <= goal.MaxShare + 1e-9;
    };

    std::vector<char> current = picture.Cells;
    int spent = 0;
    if (goal.Hollow) {
        std::vector<char> hollowed = current;
        for (int i = 0; i < cells; ++i) {
            if (interior[static_cast<std::size_t>(i)]) hollowed[static_cast<std::size_t>(i)] = kBack;
        }
        Nonogram::BidimensionalBooleanMatrix solution(width, height);
        for (int i = 0; i < cells; ++i) solution.values[static_cast<std::size_t>(i)] = hollowed[i] != kBack;
        // Hollowed only where line logic still solves it.
        if (LevelDepth::Of(solution).Solved) {
            current = hollowed;
            for (int i = 0; i < cells; ++i) spent += interior[static_cast<std::size_t>(i)] ? goal.InteriorCost : 0;
        }
    }
    Scored now = score(current, spent);
    std::vector<char> best = current;
    Scored top = now;
    int bestSpent = 0;

    std::mt19937 random(goal.Seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> anyCell(0, cells - 1);
    // A drawing that is mostly symmetric left to right is edited in mirrored pairs of cells, so
    // that its holes and outlines keep its symmetry.
    int mirrored = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) mirrored += picture.At(x, y) == picture.At(width - 1 - x, y);
    }
    // Each cell was compared with its mirror, and the middle column of an odd width matches
    // itself. With 225 cells, 202 matches are enough.
    const bool mirror = goal.Mirror && mirrored >= cells * 9 / 10;
    // What a cell becomes when painted: its drawn colour, else the colour most of its painted
    // neighbours have; the background when none is painted.
    const auto paintOf = [&](int cell) {
        const char original = picture.Cells[static_cast<std::size_t>(cell)];
        if (original != kBack) return original;
        std::array<int, 128> votes{};
        char pick = kBack;
        int most = 0;
        for (const auto& [dx, dy] : steps) {
            const int x = cell % width + dx;
            const int y = cell / width + dy;
            if (!inside(x, y)) continue;
            const char other = current[index(x, y)];
            if (other == kBack) continue;
            // A tie goes to the colour counted first, in the order right, left, down, up. The
            // letter is the index, so it must be below 128.
            if (++votes[static_cast<unsigned char>(other)] > most) {
                most = votes[static_cast<unsigned char>(other)];
                pick = other;
            }
        }
        return pick;
    };
    // An unsolved start skips the loop, and the input's cells come back as they were.
    for (int step = 0; step < goal.Steps && now.Depth.Solved; ++step) {
        // Falls from 1.02 to just above 0.02; the added 0.02 keeps the division below away from
        // zero. A step that loses 0.5 passes about 61 times in 100 at the start and practically
        // never at the end.
        const double heat = 1.0 * (1.0 - static_cast<double>(step) / goal.Steps) + 0.02;
        const int cell = anyCell(random);
        const char was = current[static_cast<std::size_t>(cell)];
        // Three in ten picks of an altered cell go back to the drawing, which frees budget. The
        // choice made for this cell also applies to its twin.
        const bool revert = was != picture.Cells[static_cast<std::size_t>(cell)] && unit(random) < 0.3;
        const bool clear = !revert && was != kBack;
        std::vector<int> changed = {cell};
        // At width 10, cell 23 is x 3 in row 2 and its twin is 26. In the middle column of an odd
        // width the twin is the cell itself and is not added twice.
        const int twin = (width - 1 - cell % width) + cell / width * width;
        if (mirror && twin != cell) changed.push_back(twin);
        std::vector<char> before;
        int delta = 0;
        for (int c : changed) {
            const auto at = static_cast<std::size_t>(c);
            const char original = picture.Cells[at];
            const char next = revert ? original : clear ? kBack : paintOf(c);
            before.push_back(current[at]);
            if (next == current[at]) continue;
            // Leaving the drawn value charges the cell's price and returning to it refunds it, so
            // spent follows the present difference from the drawing, not the number of edits made.
            delta += (next == original ? -cost[at] : 0) + (current[at] == original ? cost[at] : 0);
            current[at] = next;
        }
        const auto undo = [&] {
            for (std::size_t k = 0; k < changed.size(); ++k) current[static_cast<std::size_t>(changed[k])] = before[k];
        };
        // Rejects a step that changed nothing, such as painting a background cell with no painted
        // neighbour, or that goes over budget, before the grid is solved for a score.
        if (std::equal(before.begin(), before.end(), changed.begin(),
                       [&](char b, int c) { return current[static_cast<std::size_t>(c)] == b; }) ||
            spent + delta > budget) {
            undo();
            continue;
        }
        const Scored trial = score(current, spent + delta);
        // An unsolvable grid is never taken, so current stays solvable throughout. Equal scores
        // pass, which lets the search cross plateaus; worse ones pass by chance, less often as
        // heat falls.
        const bool take = trial.Depth.Solved &&
                          (trial.Score >= now.Score || unit(random) < std::exp((trial.Score - now.Score) / heat));
        if (!take) {
            undo();
            continue;
        }
        now = trial;
        spent += delta;
        // Later steps may lead to worse grids, so the best one is stored apart.
        if (now.Score > top.Score) {
            top = now;
            best = current;
            bestSpent = spent;
        }
    }

    Result result;
    result.Picture = picture;
    result.Picture.Cells = best;
    result.Depth = top.Depth;
    result.Cost = bestSpent;
    for (int i = 0; i < cells; ++i)
        result.Changed += best[static_cast<std::size_t>(i)] != picture.Cells[static_cast<std::size_t>(i)];
    result.Reached = reached(top.Depth);
    return result;
}

DepthSearch::Result DepthSearch::Tidy(const LevelPicture& picture, const Goal& goal) {
    const int width = picture.Width;
    const int height = picture.Height;
    const auto index = [width](int x, int y) { return static_cast<std::size_t>(x + y * width); };
    const std::array<std::pair<int, int>, 4> steps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    Result result;
    result.Picture = picture;
    auto& cells = result.Picture.Cells;
    // Measures the grid as it stands, since cells refers to result.Picture itself. depth is
    // overwritten even when the answer is no, so trials pass a local one.
    const auto meets = [&](LevelDepth& depth) {
        depth = LevelDepth::Of(result.Picture.Solution());
        return depth.Solved && depth.Rounds >= goal.Rounds && depth.RoundOneFraction <= goal.Fraction &&
               depth.FilledShare() >= goal.MinShare - 1e-9 && depth.FilledShare() <= goal.MaxShare + 1e-9;
    };
    result.Reached = meets(result.Depth);
    if (!result.Reached) return result;
    // Edits take effect at once, so a sweep can wear a lone stroke "aaa" away from its left end
    // while the goal holds. The second sweep reaches cells whose neighbours changed after they
    // were passed.
    for (int sweep = 0; sweep < 2; ++sweep) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::array<int, 128> votes{};
                int painted = 0;
                char common = kBack;
                for (const auto& [dx, dy] : steps) {
                    if (x + dx < 0 || y + dy < 0 || x + dx >= width || y + dy >= height) continue;
                    const char other = cells[index(x + dx, y + dy)];
                    if (other == kBack) continue;
                    ++painted;
                    if (++votes[static_cast<unsigned char>(other)] > votes[static_cast<unsigned char>(common)] ||
                        common == kBack) {
                        common = other;
                    }
                }
                char& cell = cells[index(x, y)];
                const char was = cell;
                // Exactly two painted neighbours leave the cell alone, so a background corner,
                // which has only two, is never filled.
                if (was != kBack && painted <= 1) {
                    cell = kBack;
                } else if (was == kBack && painted >= 3) {
                    cell = common;
                } else {
                    continue;
                }
                LevelDepth depth;
                if (meets(depth)) {
                    result.Depth = depth;
                } else {
                    cell = was;
                }
            }
        }
    }
    for (std::size_t i = 0; i < cells.size(); ++i) result.Changed += cells[i] != picture.Cells[i];
    return result;
}

std::string DepthSearch::SourceText(const LevelPicture& picture, const std::string& comment) {
    std::string text;
    std::size_t from = 0;
    while (from < comment.size()) {
        // The last line may lack a line end; find then gives npos and min cuts it to the size. An
        // empty comment gives no '#' line, and a final line end adds none.
        const auto end = std::min(comment.find('\n', from), comment.size());
        text += "# " + comment.substr(from, end - from) + "\n";
        from = end + 1;
    }
    text += "palette";
    for (const auto& [letter, colour] : picture.Palette) {
        // Holds ten characters, as in " a=#3d5a80", and the terminator.
        char entry[16];
        std::snprintf(entry, sizeof entry, " %c=#%02x%02x%02x", letter, colour.r, colour.g, colour.b);
        text += entry;
    }
    text += "\n";
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) text += picture.At(x, y);
        text += "\n";
    }
    return text;
}

}  // namespace Quintara::ContentBuild

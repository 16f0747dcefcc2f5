#include "tools/contentbuild/LevelDepth.h"

#include <algorithm>
#include <cstdio>

namespace Quintara::ContentBuild {

namespace {

using Grid = std::vector<signed char>;

// The run lengths of a line of the solution.
std::vector<int> Runs(const Nonogram::BidimensionalBooleanMatrix& solution, bool column, int index) {
    std::vector<int> runs;
    const int length = column ? solution.Height() : solution.Width();
    int run = 0;
    for (int i = 0; i <= length; ++i) {
        const bool painted = i < length && (column ? solution.Get(index, i) : solution.Get(i, index));
        if (painted) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value == static_cast<int>(value) ? "%.0f" : "%.2f", value);
    return text;
}

}  // namespace

std::optional<std::vector<signed char>> LevelDepth::SettleLine(const std::vector<signed char>& cells,
                                                               const std::vector<int>& runs) {
    const int n = static_cast<int>(cells.size());
    const int k = static_cast<int>(runs.size());
    // emptyBefore[i]: cells 0 … i - 1 hold no painted cell; runFits[s][len] is read through
    // zeros, the count of known-empty cells before a position.
    std::vector<int> zeros(static_cast<std::size_t>(n + 1), 0);
    std::vector<int> ones(static_cast<std::size_t>(n + 1), 0);
    for (int i = 0; i < n; ++i) {
        zeros[i + 1] = zeros[i] + (cells[i] == 0);
        ones[i + 1] = ones[i] + (cells[i] == 1);
    }
    const auto canPaint = [&](int from, int to) { return zeros[to] - zeros[from] == 0; };  // [from, to)
    const auto canClear = [&](int from, int to) { return ones[to] - ones[from] == 0; };
    const auto at = [n](int j, int i) { return static_cast<std::size_t>(j * (n + 2) + i); };

    // front[j][i]: the first i cells can hold the first j runs, ending with no run across i - 1 … i.
    // back[j][i]: cells i … n - 1 can hold runs j … k - 1.
    std::vector<char> front(static_cast<std::size_t>((k + 1) * (n + 2)), 0);
    std::vector<char> back(static_cast<std::size_t>((k + 1) * (n + 2)), 0);
    for (int i = 0; i <= n; ++i) front[at(0, i)] = canClear(0, i);
    for (int j = 1; j <= k; ++j) {
        const int run = runs[j - 1];
        for (int i = 0; i <= n; ++i) {
            bool fits = i > 0 && cells[i - 1] != 1 && front[at(j, i - 1)];
            // run j - 1 ends at cell i - 1, with an empty cell before it unless it starts the line
            const int start = i - run;
            if (!fits && start >= 0 && canPaint(start, i)) {
                if (start == 0) {
                    fits = j == 1;
                } else {
                    fits = cells[start - 1] != 1 && front[at(j - 1, start - 1)];
                }
            }
            front[at(j, i)] = fits;
        }
    }
    for (int i = 0; i <= n; ++i) back[at(k, i)] = canClear(i, n);
    for (int j = k - 1; j >= 0; --j) {
        const int run = runs[j];
        for (int i = n; i >= 0; --i) {
            bool fits = i < n && cells[i] != 1 && back[at(j, i + 1)];
            const int end = i + run;
            if (!fits && end <= n && canPaint(i, end)) {
                if (end == n) {
                    fits = j == k - 1;
                } else {
                    fits = cells[end] != 1 && back[at(j + 1, end + 1)];
                }
            }
            back[at(j, i)] = fits;
        }
    }
    if (!front[at(k, n)]) return std::nullopt;

    std::vector<char> mayClear(static_cast<std::size_t>(n), 0);
    std::vector<int> paintCover(static_cast<std::size_t>(n + 1), 0);  // difference array of runs laid over cells
    for (int i = 0; i < n; ++i) {
        if (cells[i] == 1) continue;
        for (int j = 0; j <= k && !mayClear[i]; ++j) mayClear[i] = front[at(j, i)] && back[at(j, i + 1)];
    }
    for (int j = 0; j < k; ++j) {
        const int run = runs[j];
        for (int start = 0; start + run <= n; ++start) {
            const int end = start + run;
            if (!canPaint(start, end)) continue;
            const bool before = start == 0 ? j == 0 : cells[start - 1] != 1 && front[at(j, start - 1)];
            if (!before) continue;
            const bool after = end == n ? j == k - 1 : cells[end] != 1 && back[at(j + 1, end + 1)];
            if (!after) continue;
            ++paintCover[start];
            --paintCover[end];
        }
    }
    std::vector<signed char> settled = cells;
    int cover = 0;
    for (int i = 0; i < n; ++i) {
        cover += paintCover[i];
        const bool mayPaint = cover > 0;
        if (!mayPaint && !mayClear[i]) return std::nullopt;
        if (settled[i] == -1 && mayPaint != static_cast<bool>(mayClear[i])) settled[i] = mayPaint ? 1 : 0;
    }
    return settled;
}

LevelDepth LevelDepth::Of(const Nonogram::BidimensionalBooleanMatrix& solution) {
    LevelDepth depth;
    const int width = solution.Width();
    const int height = solution.Height();
    depth.Cells = width * height;
    for (bool value : solution.values) depth.Filled += value;
    if (depth.Cells == 0) return depth;

    std::vector<std::vector<int>> columnRuns, rowRuns;
    for (int x = 0; x < width; ++x) columnRuns.push_back(Runs(solution, true, x));
    for (int y = 0; y < height; ++y) rowRuns.push_back(Runs(solution, false, y));

    Grid board(static_cast<std::size_t>(depth.Cells), -1);
    int open = depth.Cells;
    while (open > 0) {
        const Grid start = board;
        int fixed = 0;
        const auto settle = [&](bool column, int index) {
            const int length = column ? height : width;
            std::vector<signed char> line(static_cast<std::size_t>(length));
            const auto cellOf = [&](int i) {
                return static_cast<std::size_t>(column ? index + i * width : i + index * width);
            };
            for (int i = 0; i < length; ++i) line[i] = start[cellOf(i)];
            const auto settled = SettleLine(line, column ? columnRuns[index] : rowRuns[index]);
            if (!settled) return false;
            for (int i = 0; i < length; ++i) {
                auto& cell = board[cellOf(i)];
                if (cell == -1 && (*settled)[i] != -1) {
                    cell = (*settled)[i];
                    ++fixed;
                }
            }
            return true;
        };
        for (int x = 0; x < width; ++x) {
            if (!settle(true, x)) return depth;
        }
        for (int y = 0; y < height; ++y) {
            if (!settle(false, y)) return depth;
        }
        if (fixed == 0) return depth;
        ++depth.Rounds;
        if (depth.Rounds == 1) depth.RoundOneFraction = static_cast<double>(fixed) / depth.Cells;
        open -= fixed;
    }
    depth.Solved = true;
    return depth;
}

std::string DepthBand::ToString() const {
    std::string text;
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    const bool least = MinRounds > 0;
    const bool most = MaxRounds < 1e9;
    if (least && most) {
        add("rounds " + Figure(MinRounds) + " to " + Figure(MaxRounds));
    } else if (least) {
        add("at least " + Figure(MinRounds) + " rounds");
    } else if (most) {
        add("at most " + Figure(MaxRounds) + " rounds");
    }
    const bool fewest = MinFraction > 0.0;
    const bool mostFixed = MaxFraction < 1.0;
    if (fewest && mostFixed) {
        add("round-1 fraction " + Figure(MinFraction) + " to " + Figure(MaxFraction));
    } else if (fewest) {
        add("round-1 fraction at least " + Figure(MinFraction));
    } else if (mostFixed) {
        add("round-1 fraction at most " + Figure(MaxFraction));
    }
    return text;
}

const std::vector<DepthBand>& DepthBand::Shipped() {
    // The campaign deepens along its path; the extra and seasonal packages sit between Easy and
    // Medium. First_Steps is held as its guided tutorials need it, cell for cell.
    static const std::vector<DepthBand> bands = {
        // package, least and most median rounds, least and most median round-1 fraction
        {"First_Steps", 1, 4, 0.50, 1.0},  // gentle, as the guided tutorials need each cell
        {"Easy", 2, 5, 0.40, 1.0},         // gentle
        {"Animals", 4, 7, 0.35, 0.55},     // extra: between Easy and Medium
        {"Seaside", 4, 7, 0.35, 0.55},     // seasonal: between Easy and Medium
        {"Winter", 4, 7, 0.35, 0.55},      // seasonal: between Easy and Medium
        {"Medium", 6, 1e9, 0.0, 0.40},     // no upper bound: each package only has to
        {"Hard", 8, 1e9, 0.0, 0.30},       // reach its depth; the order of the path is
        {"Master", 12, 1e9, 0.0, 0.20},    // held by the shipped-content test
    };
    return bands;
}

const DepthBand* DepthBand::ForPackage(const std::string& packageId) {
    for (const auto& band : Shipped()) {
        if (band.Package == packageId) return &band;
    }
    return nullptr;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

}  // namespace Quintara::ContentBuild

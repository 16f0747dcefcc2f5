/*
 * Tests the level solver by going from a picture to its clues and back: helpers derive the clues,
 * the solver searches for pictures that fit them, and the result is compared with the original or
 * with a count. One result means the level is unique, two mean it is ambiguous, and none means the
 * clues contradict each other. Further tests look at line logic without guessing, the search
 * limit, speed on 20x20 boards and the clues the constructor refuses. The comparison with brute
 * force covers every picture of three small boards, which makes it the broadest guard when the
 * search changes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <stdexcept>

#include "nonogram/board/testsupport/PuzzleTestSupport.h"
#include "nonogram/clues/ExpertLineClue.h"
#include "nonogram/levels/LevelSolver.h"

namespace {

using namespace Quintara::Nonogram;
using PuzzleTesting::Picture;

// Prints a matrix in the notation of the test pictures, so results compare directly and failures
// are readable. The strings are indexed [y][x], while the matrix takes (x, y).
std::vector<std::string> Rows(const BidimensionalBooleanMatrix& m) {
    std::vector<std::string> rows(m.Height(), std::string(m.Width(), '.'));
    for (int y = 0; y < m.Height(); ++y) {
        for (int x = 0; x < m.Width(); ++x) rows[y][x] = m.Get(x, y) ? '#' : '.';
    }
    return rows;
}

// The stored clues a picture gives when its lines are grouped as `lineCounts` says (1 or 2
// lines per clue), found the way the board finds groups.
std::vector<ExpertClue> ExpertClues(const BidimensionalBooleanMatrix& m, LineType type,
                                    const std::vector<int>& lineCounts) {
    const bool columns = type == LineType::Column;
    // Positions run along a line: down the height for a column, across the width for a row.
    const int length = columns ? m.Height() : m.Width();
    std::vector<ExpertClue> clues;
    int first = 0;
    for (int lines : lineCounts) {
        ExpertClue clue;
        clue.LineCount = lines;
        const auto groups = ExpertLineClue::FindGroups(
            lines, length, [&](int line, int p) { return columns ? m.Get(first + line, p) : m.Get(p, first + line); },
            [](int, int) { return false; });
        for (const auto& group : groups) clue.Segments.push_back(group.segment);
        clues.push_back(std::move(clue));
        first += lines;
    }
    return clues;
}

// Turns clues into a text usable as a map key. Line counts are left out, so keys compare only
// within one grouping. A segment (3, 0, 1) becomes "3:01,".
std::string Key(const std::vector<ExpertClue>& columns, const std::vector<ExpertClue>& rows) {
    std::string key;
    for (const auto* list : {&columns, &rows}) {
        for (const auto& clue : *list) {
            for (const auto& s : clue.Segments) {
                key += std::to_string(s.PaintedCellCount()) + ":" + std::to_string(s.BeginLine) +
                       std::to_string(s.EndLine) + ",";
            }
            // Closing each clue, even an empty one, keeps a segment tied to its clue: "1:00,||"
            // differs from "|1:00,|".
            key += "|";
        }
    }
    return key;
}

// Solve runs with its default limit, so the permutation with six solutions reports 2. An expected
// 1 also pins the picture itself; an expected 2 needs the results to differ, as one picture found
// twice would not prove ambiguity.
TEST(LevelSolverTest, CountsClassicSolutionsUpToTwo) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        int expected;
    };
    const std::vector<Case> cases = {
        {"one painted cell", {"#"}, 1},
        {"one empty cell", {"."}, 1},
        {"blank board, every line empty", {"....", "....", "...."}, 1},
        {"empty middle row and column", {"#.#", "...", "#.#"}, 1},
        {"full board", {"###", "###"}, 1},
        {"2x2 diagonal", {"#.", ".#"}, 2},
        {"3x3 permutation (six solutions)", {"#..", ".#.", "..#"}, 2},
        {"needs crossing rows and columns", {"##.##", "#...#", "..#..", "#...#", "##.##"}, 1},
        {"a single row", {"##.#..###"}, 1},
        {"a single column", {"#", ".", "#", "#"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = PuzzleTesting::ClassicLevel(c.picture);
        const auto found = LevelSolver::ForLevel(*level).Solve();
        ASSERT_EQ(static_cast<int>(found.size()), c.expected);
        if (c.expected == 1) {
            EXPECT_EQ(Rows(found[0]), c.picture);
        } else {
            EXPECT_NE(Rows(found[0]), Rows(found[1]));
        }
    }
}

// Line logic alone: '#' and '.' where it settles a cell, '?' where only a guess would go on.
TEST(LevelSolverTest, LineLogicSettlesWhatTheCluesForceAndNoMore) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        std::vector<std::string> settled;
    };
    const std::vector<Case> cases = {
        {"full board", {"###", "###"}, {"###", "###"}},
        {"needs crossing rows and columns",
         {"##.##", "#...#", "..#..", "#...#", "##.##"},
         {"##.##", "#...#", "..#..", "#...#", "##.##"}},
        {"2x2 diagonal: two solutions, nothing forced", {"#.", ".#"}, {"??", "??"}},
        // One solution, but rows 1 and 2 are told apart only by trying a placement.
        {"unique, yet needs a guess", {"....", "#..#", ".##.", "...."}, {"....", "????", "????", "...."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cells = LevelSolver::ForLevel(*PuzzleTesting::ClassicLevel(c.picture)).SettleByLineLogic();
        // No value means a contradiction, so a board left wholly undecided must still hold one.
        ASSERT_TRUE(cells.has_value());
        std::vector<std::string> settled;
        const int width = static_cast<int>(c.picture[0].size());
        for (std::size_t y = 0; y < c.picture.size(); ++y) {
            std::string row;
            // Cells are stored row by row as -1 unknown, 0 empty and 1 painted; adding 1 gives the
            // index into "?.#".
            for (int x = 0; x < width; ++x) row += "?.#"[(*cells)[y * width + x] + 1];
            settled.push_back(row);
        }
        EXPECT_EQ(settled, c.settled);
    }
    // Clues no picture satisfies: a stored two-line group of one cell.
    const auto diagonal = Picture({"#.", ".#"});
    EXPECT_FALSE(
        LevelSolver(2, 2, LevelSolver::ClassicClues(diagonal, LineType::Column), {{2, {ExpertSegment(1, 0, 1)}}})
            .SettleByLineLogic()
            .has_value());
}

// Every picture of a small board against a count by brute force: pictures sharing their
// clues are each other's other solutions.
TEST(LevelSolverTest, AgreesWithBruteForceOnEverySmallPicture) {
    struct Grouping {
        const char* name;
        std::vector<int> columns;  // lines per column clue; their sum is the width
        std::vector<int> rows;     // lines per row clue; their sum is the height
    };
    // These sizes keep the enumeration cheap: 12 cells give 4096 pictures and 9 cells give 512.
    // The mixed groupings put one-line and two-line clues on the same axis.
    const std::vector<Grouping> groupings = {
        {"classic 4x3", {1, 1, 1, 1}, {1, 1, 1}},
        {"expert 4x3, pairs of columns, then a pair of rows", {2, 2}, {1, 2}},
        {"expert 3x3, mixed", {1, 2}, {2, 1}},
    };
    for (const auto& g : groupings) {
        SCOPED_TRACE(g.name);
        int width = 0;
        int height = 0;
        for (int lines : g.columns) width += lines;
        for (int lines : g.rows) height += lines;
        struct Sample {
            BidimensionalBooleanMatrix picture;
            std::vector<ExpertClue> columns, rows;
            std::string key;
        };
        std::vector<Sample> samples;
        // Number of pictures per clue key. It must be complete for the whole board before
        // expectations are read from it, hence two separate loops.
        std::map<std::string, int> sharing;
        for (int bits = 0; bits < (1 << (width * height)); ++bits) {
            // The reference holds for this round only, as the next emplace_back may move the
            // vector's storage.
            Sample& sample = samples.emplace_back();
            sample.picture = BidimensionalBooleanMatrix(width, height);
            // Bit i is the cell in column i % width of row i / width: on a board 4 wide, bit 6
            // paints (2, 1).
            for (int i = 0; i < width * height; ++i) sample.picture.values[i] = (bits >> i) & 1;
            sample.columns = ExpertClues(sample.picture, LineType::Column, g.columns);
            sample.rows = ExpertClues(sample.picture, LineType::Row, g.rows);
            sample.key = Key(sample.columns, sample.rows);
            ++sharing[sample.key];
        }
        int mismatches = 0;
        for (const auto& [m, columns, rows, key] : samples) {
            // The solver stops at two by default, so a key shared by five pictures also expects 2.
            const int expected = std::min(sharing[key], 2);
            const auto found = LevelSolver(width, height, columns, rows).Solve();
            const int count = static_cast<int>(found.size());
            // For a unique picture the count is not enough; the one found must be the picture its
            // clues came from.
            if (count != expected || (expected == 1 && found[0].values != m.values)) {
                // Reports the first three in detail, as a single solver error can affect thousands
                // of pictures; the total is checked after the loop.
                if (++mismatches <= 3) {
                    ADD_FAILURE() << "picture " << ::testing::PrintToString(Rows(m)) << " expected " << expected
                                  << " got " << count;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// Both diagonals of a 2x2 board give one cell in each row and column, hence two classic solutions.
// Only the row clue is widened to two lines here; the columns keep one clue each.
TEST(LevelSolverTest, ExpertCluesCanMakeAClassicAmbiguityUnique) {
    // One clue over both rows tells the diagonal from the other diagonal: the upper row's
    // cell comes first.
    const auto diagonal = Picture({"#.", ".#"});
    auto level = std::make_shared<ExpertLevelConfig>();
    level->Id = "levelId_expert_diagonal";
    level->Solution = diagonal;
    level->ColumnClues = ExpertClues(diagonal, LineType::Column, {1, 1});
    level->RowClues = ExpertClues(diagonal, LineType::Row, {2});
    const auto found = LevelSolver::ForLevel(*level).Solve();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].values, diagonal.values);

    // Stored clues that no picture satisfies: a two-line group of one cell cannot exist.
    level->RowClues = {{2, {ExpertSegment(1, 0, 1)}}};
    // Solution still holds the diagonal, so the empty result shows that the solver works from the
    // stored clues.
    EXPECT_TRUE(LevelSolver::ForLevel(*level).Solve().empty());
}

// One cell in each row and column leaves 3! = 6 pictures. A limit of 1 stops at the first, while
// 10 is not reached and gives all six.
TEST(LevelSolverTest, TheLimitStopsTheSearch) {
    const auto permutation = Picture({"#..", ".#.", "..#"});
    const LevelSolver solver(3, 3, LevelSolver::ClassicClues(permutation, LineType::Column),
                             LevelSolver::ClassicClues(permutation, LineType::Row));
    EXPECT_EQ(solver.Solve(1).size(), 1u);
    EXPECT_EQ(solver.Solve(10).size(), 6u);
    EXPECT_EQ(solver.Solve(0).size(), 1u);  // at least one is always looked for
}

TEST(LevelSolverTest, SolvesLargeBoardsFast) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        int expected;
    };
    // One cell per row and column, at x = y. With 20! solutions the search has to stop at the
    // limit rather than enumerate them.
    std::vector<std::string> identity(20, std::string(20, '.'));
    for (int i = 0; i < 20; ++i) identity[i][i] = '#';
    const std::vector<Case> cases = {
        {"20x20 rocket, unique",
         {
             ".........##.........", "........####........", ".......##..##.......", ".......#....#.......",
             ".......#.##.#.......", ".......#.##.#.......", ".......#....#.......", ".......######.......",
             "......########......", ".....##########.....", "....###.####.###....", "....##..####..##....",
             "....#...####...#....", "........#..#........", ".......##..##.......", "......###..###......",
             ".........##.........", "........#..#........", ".......#....#.......", "####################",
         },
         1},
        {"20x20 permutation, 20! solutions", identity, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = PuzzleTesting::ClassicLevel(c.picture);
        // The time covers building the solver and the search, but not making the level.
        const auto start = std::chrono::steady_clock::now();
        const auto found = LevelSolver::ForLevel(*level).Solve();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        ASSERT_EQ(static_cast<int>(found.size()), c.expected);
        if (c.expected == 1) {
            EXPECT_EQ(Rows(found[0]), c.picture);
        }
        // This is elapsed time, so a slow build or a busy machine counts against the limit.
        EXPECT_LT(elapsed, std::chrono::seconds(2));
    }
}

// The constructor refuses bad clues before any solving. On this 2x2 board the line counts of each
// axis must sum to 2, a clue has 1 or 2 lines, and a segment needs a positive count and ordered
// lines within its clue. Two lines of length 2 hold 4 cells, so a segment of 5 cannot fit.
TEST(LevelSolverTest, RejectsCluesThatDoNotFitTheBoard) {
    const ExpertClue empty{1, {}};
    struct Case {
        const char* name;
        std::vector<ExpertClue> columns;
        std::vector<ExpertClue> rows;
    };
    const std::vector<Case> cases = {
        {"too few column clues", {empty}, {empty, empty}},
        {"rows reach past the board", {empty, empty}, {empty, {2, {}}}},
        {"three lines in one clue", {{3, {}}}, {empty, empty}},
        {"empty segment", {empty, {1, {ExpertSegment(0, 0, 0)}}}, {empty, empty}},
        {"segment on a second line of a one-line clue", {empty, {1, {ExpertSegment(1, 0, 1)}}}, {empty, empty}},
        {"segment lines reversed", {{2, {ExpertSegment(2, 1, 0)}}}, {empty, empty}},
        {"segment longer than its lines", {{2, {ExpertSegment(5, 0, 1)}}}, {empty, empty}},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(LevelSolver(2, 2, c.columns, c.rows), std::invalid_argument) << c.name;
    }
    EXPECT_THROW(LevelSolver(0, 2, {}, {empty, empty}), std::invalid_argument);

    // One value is left for a board of two cells, and ForLevel must refuse it rather than derive
    // clues from incomplete data.
    auto broken = PuzzleTesting::ClassicLevel({"##"});
    broken->Solution.values.pop_back();
    EXPECT_THROW(LevelSolver::ForLevel(*broken), std::invalid_argument);
}

}  // namespace

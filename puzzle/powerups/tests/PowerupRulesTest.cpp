/*
 * Checks the powerup rules on small boards without any graphics. Pictures and states are written
 * as rows of letters, and each test builds a board from them, runs a rule, then compares the
 * recorded changes and often the resulting states. The signals list collects what the board
 * announces, so tests clear it just before the step they measure.
 */
#include <functional>
#include <set>

#include "nonogram/board/ClueMarkedChange.h"
#include "nonogram/board/NonogramCellChange.h"
#include "nonogram/board/testsupport/PuzzleTestSupport.h"
#include "puzzle/powerups/ChooseLine.h"
#include "puzzle/powerups/ErrorScan.h"
#include "puzzle/powerups/RandomLine.h"
#include "puzzle/powerups/ScatterReveal.h"
#include "puzzle/powerups/TutorialRandomLine.h"

namespace {

using namespace PuzzleTesting;

// Each string is one row, so a cell is addressed as rows[y][x].
std::vector<std::string> Rows(int width, int height, char c) {
    return std::vector<std::string>(height, std::string(width, c));
}

// Reduces the records to x, y and state letter, in their original order, so whole lists can be
// compared. Other kinds of change are left out.
std::vector<std::tuple<int, int, char>> CellChanges(const std::vector<std::shared_ptr<NonogramChange>>& changes) {
    std::vector<std::tuple<int, int, char>> out;
    for (const auto& change : changes) {
        const auto* c = dynamic_cast<const NonogramCellChange*>(change.get());
        if (c) out.emplace_back(c->X, c->Y, LetterOf(c->State));
    }
    return out;
}

class PowerupRulesTest : public PuzzleTest {};

// The share of 0.025 is one in forty, so the cases sit on both sides of each multiple of 40, where
// rounding up adds a cell. The exact multiples 40, 80 and 120 must not gain an extra one.
TEST_F(PowerupRulesTest, ScatterRevealPicksOneCellPerFortyUnsolvedInSinglePrecision) {
    const struct {
        int n;
        int picked;
    } cases[] = {{0, 0}, {1, 1}, {39, 1}, {40, 1}, {41, 2}, {80, 2}, {81, 3}, {120, 3}, {121, 4}};
    for (const auto& c : cases) EXPECT_EQ(ScatterReveal::PickCount(c.n, ScatterReveal::SolvingRatio), c.picked) << c.n;
}

TEST_F(PowerupRulesTest, ScatterRevealDrawsDistinctUnsolvedCellsAndRevealsThemCorrectly) {
    // 9 x 9: 81 cells, the left column in the picture. Only unsolved cells may be picked:
    // two are wrong marks, the rest blank, and the right-most column is already correctly crossed.
    std::vector<std::string> picture = Rows(9, 9, '.');
    for (auto& row : picture) row[0] = '#';
    auto level = ClassicLevel(picture);
    std::vector<std::string> states = Rows(9, 9, '.');
    for (auto& row : states) row[8] = 'X';
    states[0][0] = 'X';  // crossed picture cell: wrong
    states[0][1] = 'P';  // painted empty cell: wrong
    NonogramBoard board(level, Grid(*level, states), std::chrono::milliseconds(0));
    // 81 cells less the 9 rightly crossed ones in the last column; the two wrong marks still count
    // as unsolved.
    ASSERT_EQ(board.GetUnsolvedCells().size(), 72u);

    // Several seeds are tried, each on a fresh board, since a reveal changes the board it runs on.
    for (unsigned seed : {1u, 2u, 999u}) {
        NonogramBoard fresh(level, Grid(*level, states), std::chrono::milliseconds(0));
        const auto changes = CellChanges(ScatterReveal(fresh, seed).SolveRandomCells());
        ASSERT_EQ(changes.size(), 2u) << seed;  // ceil(72 / 40)
        // With y below 9, x * 9 + y is a different number for every cell, so unequal numbers mean
        // two distinct cells.
        EXPECT_NE(std::get<0>(changes[0]) * 9 + std::get<1>(changes[0]),
                  std::get<0>(changes[1]) * 9 + std::get<1>(changes[1]));
        for (const auto& [x, y, state] : changes) {
            EXPECT_NE(x, 8) << "a solved cell was picked";
            // Lower-case letters are powerup marks: 'p' for a painted cell and 'x' for a crossed
            // one. A wrong mark that gets picked must come out corrected.
            EXPECT_EQ(state, level->Solution.Get(x, y) ? 'p' : 'x');
            EXPECT_EQ(LetterOf(fresh.Cell(x, y).State()), state);
        }
        // The same seed draws the same cells.
        NonogramBoard again(level, Grid(*level, states), std::chrono::milliseconds(0));
        EXPECT_EQ(CellChanges(ScatterReveal(again, seed).SolveRandomCells()), changes);
    }

    // With every cell rightly marked there is nothing to draw, and the result is empty rather than
    // an error.
    std::vector<std::string> solvedStates = Rows(9, 9, 'x');
    for (auto& row : solvedStates) row[0] = 'p';
    NonogramBoard solved(level, Grid(*level, solvedStates), std::chrono::milliseconds(0));
    EXPECT_TRUE(ScatterReveal(solved, 1).SolveRandomCells().empty());
}

TEST_F(PowerupRulesTest, ScatterRevealPickIsAUniformDrawWithoutRepetition) {
    auto level = ClassicLevel(Rows(5, 5, '.'));
    NonogramBoard board(level);
    std::set<std::pair<int, int>> seen;
    for (unsigned seed = 0; seed < 200; ++seed) {
        // Fetched again for every seed, because the draw rearranges the list and empties part of
        // it.
        auto cells = board.GetUnsolvedCells();
        std::mt19937 random(seed);
        const auto picked = ScatterReveal::PickRandomCells(cells, 0.2f, random);  // 5 of 25
        ASSERT_EQ(picked.size(), 5u);
        std::set<const NonogramCell*> distinct;
        for (const auto& cell : picked) {
            distinct.insert(cell.get());
            seen.insert({cell->X(), cell->Y()});
        }
        EXPECT_EQ(distinct.size(), 5u);
        // The draws vacate the tail from slot 24 down to slot 20, so exactly the last five entries
        // are null.
        for (int i = 20; i < 25; ++i) EXPECT_EQ(cells[i], nullptr);
    }
    // 200 rounds of 5 make 1000 picks, about 40 for each cell, so a cell that never turns up
    // points to a draw that cannot reach it.
    EXPECT_EQ(seen.size(), 25u);
}

TEST_F(PowerupRulesTest, RandomLineChoosesTheFirstUnsolvedLineTenStepsOn) {
    const auto open10 = ClassicLevel(Rows(10, 10, '.'));
    const auto open5 = ClassicLevel(Rows(5, 5, '.'));
    // Rows 3 and 4 (cycle places 13 and 14) fully and rightly crossed, and row 5 too but with
    // one wrong mark: it still qualifies.
    std::vector<std::string> partly = Rows(10, 10, '.');
    partly[3] = partly[4] = partly[5] = std::string(10, 'X');
    partly[5][2] = 'P';
    // Places in the cycle of a 10 x 10 board run from 0 to 19. Column 3 plus ten is place 13, row
    // 3; row 5 is place 15, and 25 wraps to column 5. With rows 3 and 4 solved the walk moves on
    // to place 15, row 5. A 5 x 5 board has ten lines, so ten steps are one full lap.
    const struct {
        const char* name;
        std::shared_ptr<ClassicLevelConfig> level;
        std::vector<std::string> states;
        Line from;
        Line chosen;
    } cases[] = {
        {"column 3 on 10 x 10", open10, Rows(10, 10, '.'), {LineType::Column, 3}, {LineType::Row, 3}},
        {"wraps from the rows", open10, Rows(10, 10, '.'), {LineType::Row, 5}, {LineType::Column, 5}},
        {"solved lines skipped", open10, partly, {LineType::Column, 3}, {LineType::Row, 5}},
        {"5 x 5 walks back to the touched line", open5, Rows(5, 5, '.'), {LineType::Column, 2}, {LineType::Column, 2}},
    };
    for (const auto& c : cases) {
        NonogramBoard board(c.level, Grid(*c.level, c.states), std::chrono::milliseconds(0));
        EXPECT_EQ(RandomLine(board).ChooseLine(c.from.Type, c.from.Index), c.chosen) << c.name;
    }

    // Nothing left to choose: the walk still ends, on the line ten steps ahead.
    auto empty = ClassicLevel(Rows(4, 3, '.'));
    NonogramBoard solved(empty, Grid(*empty, Rows(4, 3, 'X')), std::chrono::milliseconds(0));
    // The 4 x 3 board has 7 lines, so the walk gives up after 10 + 7 = 17 moves. 17 and 10 both
    // leave 3 when divided by 7, which is column 3.
    EXPECT_EQ(RandomLine(solved).ChooseLine(LineType::Column, 0), (Line{LineType::Column, 3}));
}

TEST_F(PowerupRulesTest, LineRevealsRecordOnlyTheCellsThatChange) {
    // Column 1 of a 3 x 4 board: picture cells at y 0 and 2.
    auto level = ClassicLevel({".#.", "...", ".#.", "..."});
    // Upper-case letters are the player's marks, lower-case ones the powerup's, and a dot is
    // blank. Column 1 therefore holds a right paint, a powerup paint on an empty cell, a wrong
    // cross and a blank.
    const std::vector<std::string> states = {".P.", ".p.", ".X.", "..."};
    using Reveal = std::function<std::vector<std::shared_ptr<NonogramChange>>(NonogramBoard&)>;
    // All three ways of revealing a line must give the same records, states and signals, so they
    // share one set of expectations.
    const struct {
        const char* name;
        Reveal reveal;
    } reveals[] = {
        {"choose line", [](NonogramBoard& b) { return ChooseLine(b).SolveLine(LineType::Column, 1); }},
        {"random line", [](NonogramBoard& b) { return RandomLine(b).Run(LineType::Column, 1); }},
        {"tutorial random line",
         [](NonogramBoard& b) {
             Quintara::Tutorial::TutorialRandomLine rule(LineType::Column, 1, b);
             const Line line = rule.ChooseLine();
             return rule.Run(line.Type, line.Index);
         }},
    };
    for (const auto& r : reveals) {
        SCOPED_TRACE(r.name);
        NonogramBoard board(level, Grid(*level, states), std::chrono::milliseconds(0));
        signals.clear();
        const auto changes = r.reveal(board);
        // (1,0) painted right, (1,1) a powerup cell, (1,2) wrongly crossed, (1,3) blank.
        EXPECT_EQ(CellChanges(changes),
                  (std::vector<std::tuple<int, int, char>>{{1, 0, 'p'}, {1, 2, 'p'}, {1, 3, 'x'}}));
        // The powerup paint at (1,1) stays although the picture is empty there, which is why that
        // cell has no record.
        EXPECT_EQ(States(board), (std::vector<std::string>{".p.", ".p.", ".p.", ".x."}));
        EXPECT_EQ(signals.size(), 4u);  // every attempt is announced
    }
}

TEST_F(PowerupRulesTest, TheTutorialRandomLineKeepsItsLineAndRevealsWhatItIsGiven) {
    auto level = ClassicLevel({"#..", ".#.", "..#"});
    NonogramBoard board(level);
    Quintara::Tutorial::TutorialRandomLine rule(LineType::Row, 2, board);
    // The fixed line whatever the board holds, every time it is asked.
    EXPECT_EQ(rule.ChooseLine(), (Line{LineType::Row, 2}));
    // Asked twice to show that choosing a line does not use it up.
    EXPECT_EQ(rule.ChooseLine(), (Line{LineType::Row, 2}));

    // Run reveals the line it is handed, not its own.
    EXPECT_EQ(CellChanges(rule.Run(LineType::Column, 0)),
              (std::vector<std::tuple<int, int, char>>{{0, 0, 'p'}, {0, 1, 'x'}, {0, 2, 'x'}}));
    // Only column 0 has changed; row 2, the fixed line, is touched just where the two cross.
    EXPECT_EQ(States(board), (std::vector<std::string>{"p..", "x..", "x.."}));

    // A second run of a line already revealed changes nothing and records nothing.
    signals.clear();
    // All three cells already carry powerup marks, so none of them reports a success.
    EXPECT_TRUE(rule.Run(LineType::Column, 0).empty());
    EXPECT_EQ(States(board), (std::vector<std::string>{"p..", "x..", "x.."}));
    EXPECT_EQ(signals.size(), 3u);  // the redundant attempts are still announced
}

TEST_F(PowerupRulesTest, ErrorScanNamesTheLinesOfWrongCellsInWalkOrder) {
    auto level = ClassicLevel({"#..", ".#.", "..#", "..."});
    // The expected lists name columns before rows. In the case with wrong paints at (0,3) and
    // (2,0), the scan goes column by column and meets (0,3) first, so row 3 comes before row 0.
    const struct {
        const char* name;
        std::vector<std::string> states;
        std::vector<std::pair<LineType, int>> marked;
    } cases[] = {
        {"blank board", {"...", "...", "...", "..."}, {}},
        {"right marks only", {"PX.", "XPx", "..p", "XXX"}, {}},
        {"one wrong paint", {"...", "...", "...", ".P."}, {{LineType::Column, 1}, {LineType::Row, 3}}},
        {"crossed picture cell", {"X..", "...", "...", "..."}, {{LineType::Column, 0}, {LineType::Row, 0}}},
        {"rows in first-found order",
         {"..P", "...", "...", "P.."},
         {{LineType::Column, 0}, {LineType::Column, 2}, {LineType::Row, 3}, {LineType::Row, 0}}},
        {"powerup marks count", {".p.", "...", "...", "..."}, {{LineType::Column, 1}, {LineType::Row, 0}}},
    };
    for (const auto& c : cases) {
        NonogramBoard board(level, Grid(*level, c.states), std::chrono::milliseconds(0));
        signals.clear();
        std::vector<std::pair<LineType, int>> marked;
        for (const auto& change : ErrorScan(board).Run()) {
            const auto* m = dynamic_cast<const ClueMarkedChange*>(change.get());
            // Stops the test before the next line would read through a null pointer, should the
            // scan return another kind of change.
            ASSERT_TRUE(m);
            marked.emplace_back(m->LineType, m->Index);
        }
        EXPECT_EQ(marked, c.marked) << c.name;
        // A scan only points at lines: the marks stay as they were and the board announces
        // nothing.
        EXPECT_EQ(States(board), c.states) << c.name;
        EXPECT_TRUE(signals.empty()) << c.name;
    }
}

}  // namespace

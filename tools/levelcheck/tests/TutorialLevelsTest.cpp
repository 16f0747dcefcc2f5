#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "puzzle/levels/LevelConfigReader.h"
#include "puzzle/levels/LevelSolver.h"

namespace {

using Quintara::Nonogram::LevelConfigReader;
using Quintara::Nonogram::LevelSolver;
using Quintara::Nonogram::LineType;
using Cell = std::pair<int, int>;                     // (column, row)
using ColumnRuns = std::pair<int, std::vector<int>>;  // a column and the numbers of its clue

// The guided tutorials of the first package address lines and cells by index: each level's
// picture must have them, or a tutorial step would wait for a move the board refuses.
TEST(TutorialLevelsTest, FirstStepsPicturesOfferWhatTheirTutorialsAddress) {
    struct Need {
        const char* file;
        const char* tutorial;
        int minWidth;
        int minHeight;
        std::vector<Cell> picture;  // cells the player is asked to paint
        std::vector<Cell> empty;    // cells the player is asked to cross
        std::vector<ColumnRuns> columns;
    };
    const std::vector<Need> needs = {
        // Column 2 is demonstrated in two strokes of two cells; (2, 2) between them is crossed.
        {"01_mouth.json", "FirstLevelTutorial", 3, 5, {{2, 0}, {2, 1}, {2, 3}, {2, 4}}, {{2, 2}}, {{2, {2, 2}}}},
        // The intersection animations explain a 4 in column 0 and a 3 in column 2 of five rows.
        {"02_cat.json", "SecondLevelTutorial", 3, 4, {{0, 1}, {0, 2}, {0, 3}, {2, 2}}, {}, {{0, {4}}, {2, {3}}}},
        {"03_truck.json", "ThirdLevelTutorial", 8, 7, {{4, 0}, {5, 0}, {6, 0}}, {{1, 0}, {2, 0}}, {}},
        {"04_flag.json", "FourthLevelTutorial", 1, 1, {}, {}, {}},
        {"05_house.json", "FifthLevelTutorial", 10, 1, {}, {}, {}},
    };
    const auto folder = std::filesystem::path(QUINTARA_SOURCE_DIR) / "assets/levels/First_Steps";
    for (const auto& need : needs) {
        SCOPED_TRACE(need.file);
        const auto level = LevelConfigReader::ReadFile(folder / need.file);
        EXPECT_EQ(level->Tutorial, need.tutorial);
        ASSERT_GE(level->Width(), need.minWidth);
        ASSERT_GE(level->Height(), need.minHeight);
        for (const auto& [x, y] : need.picture) EXPECT_TRUE(level->Solution.Get(x, y)) << x << ", " << y;
        for (const auto& [x, y] : need.empty) EXPECT_FALSE(level->Solution.Get(x, y)) << x << ", " << y;
        const auto clues = LevelSolver::ClassicClues(level->Solution, LineType::Column);
        for (const auto& [column, runs] : need.columns) {
            std::vector<int> numbers;
            for (const auto& segment : clues[column].Segments) numbers.push_back(segment.PaintedCellCount());
            EXPECT_EQ(numbers, runs) << "column " << column;
        }
    }
}

}  // namespace

/*
 * Pins how level assets are read and checked: board storage and line cutting first, then the
 * reader turning JSON text or files into classic or expert configs, then the content check on a
 * level built in code. The malformed cases start from two good sample files and spoil one member
 * of a fresh copy, so a rejection can be put down to that one change. Errors are matched by a part
 * of their text, which makes the wording of the messages part of what is tested.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "framework/errors/ArgumentOutOfRangeException.h"
#include "nonogram/board/BidimensionalBooleanMatrix.h"
#include "nonogram/board/MatrixLibrary.h"
#include "nonogram/levels/ClassicLevelConfig.h"
#include "nonogram/levels/ExpertLevelConfig.h"
#include "nonogram/levels/LevelConfigException.h"
#include "nonogram/levels/LevelConfigReader.h"
#include "nonogram/levels/LevelContentCheck.h"

namespace {

using namespace Quintara::Nonogram;
using nlohmann::json;

const std::string kLevels = std::string(QUINTARA_SOURCE_DIR) + "/nonogram/levels/tests/levels/";

TEST(BidimensionalBooleanMatrixTest, StoresRowByRowAndCutsLinesFromXYArrays) {
    Array2D<bool> array(3, 2);
    array(2, 1) = true;
    array(0, 1) = true;
    const BidimensionalBooleanMatrix matrix(array);
    EXPECT_EQ(matrix.Width(), 3);
    EXPECT_EQ(matrix.Height(), 2);
    // Cell (x, y) is stored at y * width + x: (0, 1) lands at index 3 and (2, 1) at 1 * 3 + 2 = 5.
    EXPECT_EQ(matrix.values, (std::vector<bool>{false, false, false, true, false, true}));
    EXPECT_EQ(matrix.ToRegularMatrix(), array);

    EXPECT_EQ(MatrixLibrary::ColumnToArray(array, 2), (std::vector<bool>{false, true}));
    EXPECT_EQ(MatrixLibrary::RowToArray(array, 1), (std::vector<bool>{true, false, true}));
    // A row is as long as the width and a column as the height; the unequal sides reveal swapped
    // axes.
    EXPECT_EQ(MatrixLibrary::GetLine(array, LineType::Row, 1).size(), 3u);
    EXPECT_EQ(MatrixLibrary::GetLine(array, LineType::Column, 0).size(), 2u);

    // x = 3 is the first column past the width. Without a bounds check it would fall on the stored
    // cell (0, 1), since 0 * 3 + 3 = 3.
    EXPECT_THROW(matrix.Get(3, 0), KVKit::ArgumentOutOfRangeException);
    EXPECT_THROW(matrix.Get(0, -1), KVKit::ArgumentOutOfRangeException);
    EXPECT_THROW(BidimensionalBooleanMatrix(-1, 2), KVKit::ArgumentOutOfRangeException);
}

// The prefix is removed wherever it occurs, not just at the front: "levelId_a_levelId_b" becomes
// "a_b" before the suffix is appended. An id without the prefix is kept whole.
TEST(BaseLevelConfigTest, LevelNameLocaleKeyDropsEveryPrefix) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"levelId_heart", "heartLevelNameLocaleKey"},
        {"heart", "heartLevelNameLocaleKey"},
        {"levelId_a_levelId_b", "a_bLevelNameLocaleKey"},
    };
    for (const auto& [id, key] : cases) {
        ClassicLevelConfig level;
        level.Id = id;
        EXPECT_EQ(level.LevelNameLocaleKey(), key) << id;
    }
}

TEST(LevelConfigReaderTest, ReadsClassicAndExpertAssets) {
    const auto classic = LevelConfigReader::ReadFile(kLevels + "classic_3x2.json");
    ASSERT_NE(dynamic_cast<ClassicLevelConfig*>(classic.get()), nullptr);
    EXPECT_EQ(classic->Id, "levelId_classic_3x2");
    EXPECT_EQ(classic->CellCount(), 6);
    EXPECT_TRUE(classic->Solution.Get(2, 0));
    EXPECT_FALSE(classic->Solution.Get(0, 1));
    EXPECT_EQ(classic->Price, 40);
    EXPECT_EQ(classic->Difficulty, Difficulty::Hard);
    EXPECT_TRUE(classic->IsTutorial());
    EXPECT_EQ(classic->SolutionImage, "classic_3x2_picture");

    const auto level = LevelConfigReader::ReadFile(kLevels + "expert_3x2.json");
    const auto* expert = dynamic_cast<ExpertLevelConfig*>(level.get());
    // A fatal check, because the lines below dereference the pointer and index into its clues.
    ASSERT_NE(expert, nullptr);
    ASSERT_EQ(expert->ColumnClues.size(), 2u);
    EXPECT_EQ(expert->ColumnClues[1].LineCount, 2);
    EXPECT_EQ(expert->RowClues[0].Segments, (std::vector<ExpertSegment>{{3, 0, 1}}));
    EXPECT_FALSE(expert->IsTutorial());
    EXPECT_EQ(expert->Difficulty, Difficulty::Easy);
}

struct BadLevelCase {
    const char* name;
    std::function<void(json&)> spoil;
    std::string message;  // part of the error
};

TEST(LevelConfigReaderTest, RejectsMalformedAssetsWithAnErrorNamingTheLevel) {
    // Erasing or adding one of the six values breaks width * height = 3 * 2. The height 1 << 40 is
    // valid JSON but does not fit a 32-bit int.
    const std::vector<BadLevelCase> classic = {
        {"fewer values than the size", [](json& j) { j["Solution"]["values"].erase(0); },
         "Level 'levelId_classic_3x2': the solution holds 5 values, 3x2 needs 6."},
        {"more values than the size", [](json& j) { j["Solution"]["values"].push_back(true); }, "holds 7 values"},
        {"empty solution",
         [](json& j) {
             j["Solution"] = {{"width", 0}, {"height", 0}, {"values", json::array()}};
         },
         "it needs at least one cell"},
        {"negative width", [](json& j) { j["Solution"]["width"] = -3; }, "\"Solution.width\" must not be negative"},
        {"negative price", [](json& j) { j["Price"] = -5; }, "\"Price\" must not be negative"},
        {"fractional size", [](json& j) { j["Solution"]["height"] = 2.5; },
         "\"Solution.height\" must be a whole number"},
        {"huge size", [](json& j) { j["Solution"]["height"] = 1LL << 40; }, "out of range"},
        {"values that are not booleans", [](json& j) { j["Solution"]["values"][1] = 1; }, "only true and false"},
        {"missing solution", [](json& j) { j.erase("Solution"); }, "\"Solution\" is missing"},
        {"id without prefix", [](json& j) { j["Id"] = "heart"; },
         "Level 'heart': the id does not begin with \"levelId_\""},
        {"unknown kind", [](json& j) { j["Kind"] = "Daily"; }, "\"Kind\" must be"},
        {"unknown difficulty", [](json& j) { j["Difficulty"] = "Medium"; }, "\"Difficulty\" must be"},
    };
    // The sample's column clues cover 1 + 2 = 3 columns, so erasing the second leaves 1 of 3. The
    // first one spans a single line, whose only index is 0, so an end line of 1 is out of range.
    const std::vector<BadLevelCase> expert = {
        {"clues contradicting the solution", [](json& j) { j["RowClues"][0]["Segments"][0]["PaintedCellCount"] = 2; },
         "Level 'levelId_expert_3x2': row clue 0 says [(2, 0, 1)] but the solution gives [(3, 0, 1)]."},
        {"clue lines that do not add up", [](json& j) { j["ColumnClues"].erase(1); },
         "the column clues cover 1 of 3 columns"},
        {"three lines in one clue", [](json& j) { j["RowClues"][0]["LineCount"] = 3; },
         "covers 3 lines; 1 or 2 are allowed"},
        {"a one-line segment in the second line", [](json& j) { j["ColumnClues"][0]["Segments"][0]["EndLine"] = 1; },
         "invalid segment (1, 0, 1)"},
        {"negative segment count", [](json& j) { j["ColumnClues"][0]["Segments"][0]["PaintedCellCount"] = -1; },
         "must not be negative"},
        {"missing row clues", [](json& j) { j.erase("RowClues"); }, "\"RowClues\" is missing"},
    };

    auto check = [](const std::string& file, const std::vector<BadLevelCase>& cases) {
        std::ifstream in(kLevels + file);
        const json good = json::parse(in);
        // The untouched file must pass first; otherwise a spoiled copy could be rejected for a
        // reason unrelated to its change. A failed ASSERT leaves only this lambda, so the other
        // file is still checked.
        ASSERT_NO_THROW(LevelConfigReader::Read(good.dump(), file));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            json bad = good;
            c.spoil(bad);
            try {
                LevelConfigReader::Read(bad.dump(), file);
                // Reached only when nothing was thrown. The failure is not fatal, so the remaining
                // cases still run.
                ADD_FAILURE() << "accepted";
            } catch (const LevelConfigException& error) {
                EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            }
        }
    };
    check("classic_3x2.json", classic);
    check("expert_3x2.json", expert);
}

// None of these texts yields an id, so the error carries the source name passed to Read. Levels
// with a readable id are named by that id, as the cases above expect.
TEST(LevelConfigReaderTest, TextThatIsNotALevelNamesItsSource) {
    for (const char* text : {"", "{\"Id\": ", "[1, 2]", "{\"Id\": 7}"}) {
        SCOPED_TRACE(text);
        try {
            LevelConfigReader::Read(text, "pack1/level3.json");
            ADD_FAILURE() << "accepted";
        } catch (const LevelConfigException& error) {
            EXPECT_EQ(error.LevelName(), "pack1/level3.json");
        }
    }
    EXPECT_THROW(LevelConfigReader::ReadFile(kLevels + "missing.json"), LevelConfigException);
}

// Problems collects its findings instead of stopping at the first, here the price and then column
// clue 1; Require turns them into an exception.
TEST(LevelContentCheckTest, ReportsEveryProblemOfALevelBuiltInCode) {
    ExpertLevelConfig level;
    level.Id = "levelId_code";
    level.Price = -1;
    level.Solution = BidimensionalBooleanMatrix(2, 1);
    level.Solution.Set(0, 0, true);
    level.ColumnClues = {{1, {{1, 0, 0}}}, {1, {{1, 0, 0}}}};  // column 1 is empty in the solution
    level.RowClues = {{1, {{1, 0, 0}}}};
    const auto problems = LevelContentCheck::Problems(level);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "the price -1 is negative.");
    EXPECT_EQ(problems[1], "column clue 1 says [(1, 0, 0)] but the solution gives [].");
    EXPECT_THROW(LevelContentCheck::Require(level), LevelConfigException);

    // Mending just these two values empties the list, so the other clues of the level raise
    // nothing.
    level.Price = 0;
    level.ColumnClues[1].Segments.clear();
    EXPECT_TRUE(LevelContentCheck::Problems(level).empty());
}

}  // namespace

/*
 * Writes small level trees to a temporary directory, runs the folder check on them and compares
 * the returned report. The faults are read by index, so the tests pin their order as well as their
 * text. One tree passes, one holds four files with five faults, and the last test covers a folder
 * without level files and a missing one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/testsupport/TempDir.h"
#include "tools/levelcheck/LevelFolderCheck.h"

namespace {

using Quintara::LevelCheck::LevelFolderCheck;
using Fault = LevelFolderCheck::Fault;
using ::testing::HasSubstr;

void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // Run reads the file.
    std::ofstream(path) << text;
}

// The values go in as raw text and are not matched against width and height, which lets a test
// build a 2x2 level with three values.
std::string Classic(const std::string& id, const std::string& values, int width = 2, int height = 2) {
    return R"({ "Id": ")" + id + R"(", "Solution": { "width": )" + std::to_string(width) + R"(, "height": )" +
           std::to_string(height) + R"(, "values": [)" + values + "] } }";
}

TEST(LevelFolderCheckTest, SoundLevelsInSubfoldersPass) {
    Engine::Testing::TempDir dir;
    // One full row and one full column leave a single picture for these clues.
    Write(dir / "Pack_A/one.json", Classic("levelId_a1", "true, true, false, true"));
    // Classic clues would allow either diagonal; the stored clue over both rows tells them apart.
    Write(dir / "Pack_B/expert.json", R"({ "Kind": "Expert", "Id": "levelId_b1",
        "Solution": { "width": 2, "height": 2, "values": [true, false, false, true] },
        "ColumnClues": [ { "LineCount": 1, "Segments": [ { "PaintedCellCount": 1, "BeginLine": 0, "EndLine": 0 } ] },
                         { "LineCount": 1, "Segments": [ { "PaintedCellCount": 1, "BeginLine": 0, "EndLine": 0 } ] } ],
        "RowClues": [ { "LineCount": 2, "Segments": [ { "PaintedCellCount": 1, "BeginLine": 0, "EndLine": 0 },
                                                      { "PaintedCellCount": 1, "BeginLine": 1, "EndLine": 1 } ] } ] })");
    // Must not be counted: LevelFiles stays at 2.
    Write(dir / "Pack_B/notes.txt", "not a level");

    const auto report = LevelFolderCheck::Run(dir.Path());
    EXPECT_EQ(report.LevelFiles, 2);
    EXPECT_THAT(report.Faults, ::testing::IsEmpty());
}

TEST(LevelFolderCheckTest, ReportsEveryFaultWithItsFileAndLevel) {
    Engine::Testing::TempDir dir;
    Write(dir / "a/diagonal.json", Classic("levelId_diagonal", "true, false, false, true"));
    Write(dir / "b/broken.json", R"({ "Id": "levelId_broken", )");
    Write(dir / "b/heart.json", Classic("heart", "true, true, true"));
    Write(dir / "c/copy.json", Classic("levelId_diagonal", "true, true, true, true"));

    const auto report = LevelFolderCheck::Run(dir.Path());
    EXPECT_EQ(report.LevelFiles, 4);
    ASSERT_EQ(report.Faults.size(), 5u);
    // The last dot is the full stop of the sentence: the other picture is .# over #., the mirrored
    // diagonal, which also has a 1 on every line.
    EXPECT_EQ(report.Faults[0], (Fault{"a/diagonal.json", "levelId_diagonal",
                                       "its clues have more than one solution; another is .#/#.."}));
    EXPECT_EQ(report.Faults[1].File, "b/broken.json");
    // The text contains an id, but it does not parse, so the file name stands in for the level.
    EXPECT_EQ(report.Faults[1].Level, "broken.json");
    EXPECT_THAT(report.Faults[1].Problem, HasSubstr("not valid JSON"));
    EXPECT_EQ(report.Faults[2], (Fault{"b/heart.json", "heart", "the id does not begin with \"levelId_\"."}));
    EXPECT_EQ(report.Faults[3], (Fault{"b/heart.json", "heart", "the solution holds 3 values, 2x2 needs 4."}));
    // Of two files with the same id, the later one in path order gets the fault.
    EXPECT_EQ(report.Faults[4], (Fault{"c/copy.json", "levelId_diagonal", "the id is also used by a/diagonal.json."}));

    EXPECT_EQ(report.Faults[0].ToString(),
              "a/diagonal.json: level 'levelId_diagonal': its clues have more than one solution; another is .#/#..");
}

TEST(LevelFolderCheckTest, AFolderWithoutLevelsIsAFault) {
    Engine::Testing::TempDir dir;
    Write(dir / "readme.txt", "no levels here");
    for (const auto& folder : {dir.Path(), dir / "missing"}) {
        const auto report = LevelFolderCheck::Run(folder);
        ASSERT_EQ(report.Faults.size(), 1u) << folder;
        EXPECT_EQ(report.Faults[0].File, folder.string());
        // Searching backwards from position 0 can match only at the start, so this tests a prefix;
        // the colon right after the folder shows that the level part is left out.
        EXPECT_EQ(report.Faults[0].ToString().rfind(folder.string() + ": ", 0), 0u);
    }
}

}  // namespace

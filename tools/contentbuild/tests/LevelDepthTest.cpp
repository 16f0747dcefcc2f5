#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/contentbuild/DepthSearch.h"
#include "tools/contentbuild/LevelDepth.h"
#include "tools/contentbuild/PictureSource.h"

namespace {

using Quintara::ContentBuild::DepthBand;
using Quintara::ContentBuild::DepthSearch;
using Quintara::ContentBuild::LevelDepth;
using Quintara::ContentBuild::LevelPicture;
using Quintara::ContentBuild::Median;
using Quintara::ContentBuild::PictureSource;

// A line written as '?' open, '.' empty, '#' painted.
std::vector<signed char> Line(const std::string& text) {
    std::vector<signed char> cells;
    for (char c : text) cells.push_back(c == '?' ? -1 : c == '#' ? 1 : 0);
    return cells;
}

std::string Text(const std::vector<signed char>& cells) {
    std::string text;
    for (auto c : cells) text += c == -1 ? '?' : c == 1 ? '#' : '.';
    return text;
}

LevelPicture Picture(const std::string& text) {
    PictureSource::Fault fault;
    auto picture = PictureSource::Read(text, fault);
    EXPECT_TRUE(picture) << fault.Problem;
    return picture ? *picture : LevelPicture{};
}

TEST(LevelDepthTest, OneLineIsSettledByEveryLayoutItsClueAllows) {
    struct Case {
        const char* line;
        std::vector<int> runs;
        const char* settled;  // nullptr: no layout fits
    };
    const std::vector<Case> cases = {
        {"?????", {5}, "#####"},
        {"?????", {}, "....."},
        {"?????", {3}, "??#??"},     // the overlap of the leftmost and rightmost layouts
        {"?????", {2, 2}, "##.##"},  // no slack
        {"??????????", {4, 2}, "???#??????"},
        {"?#???", {1}, ".#..."},    // the run is placed: the rest is empty
        {"???.?", {3}, "###.."},    // the only gap the run fits
        {"?.???#", {2}, "....##"},  // a painted cell at the end pins the run
        {"#???#", {1, 1}, "#...#"},
        {"??#??", {1, 1}, "?.#.?"},  // either run may be the painted one
        {"#????", {}, nullptr},      // a painted cell where the clue has none
        {"##.##", {5}, nullptr},
        {"?????", {3, 2}, nullptr},  // longer than the line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " runs " + std::to_string(c.runs.size()));
        const auto settled = LevelDepth::SettleLine(Line(c.line), c.runs);
        if (c.settled == nullptr) {
            EXPECT_FALSE(settled.has_value());
        } else {
            ASSERT_TRUE(settled.has_value());
            EXPECT_EQ(Text(*settled), c.settled);
        }
    }
}

TEST(LevelDepthTest, RoundsCountChainsOfDeductionsOnSmallBoards) {
    struct Case {
        const char* name;
        const char* picture;
        int rounds;
        double fraction;
        bool solved;
    };
    const std::vector<Case> cases = {
        // Every clue decides its whole line at once.
        {"full", "palette a=#000000\naaa\naaa\naaa\n", 1, 1.0, true},
        {"blank", "palette a=#000000\n...\n...\n...\n", 1, 1.0, true},
        // Round 1: the empty row and column, the middle of row 1's 2 and of column 1's 2 (7 cells).
        // Round 2, against that board: rows 1 and 2 place their runs. A line that read the
        // cells other lines fixed in the same round would finish in one.
        {"corner", "palette a=#000000\naa.\na..\n...\n", 2, 7.0 / 9, true},
        // Round 1 fixes nothing: two solutions, no line decides a cell.
        {"diagonal", "palette a=#000000\na.\n.a\n", 0, 0.0, false},
        // The corners picture: round 1 fixes the outer rows and columns (16 of 25 cells).
        {"corners", "palette r=#d8434b k=#2d2a32\nrr.rr\nr...r\n..k..\nr...r\nrr.rr\n", 3, 16.0 / 25, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelPicture picture = Picture(c.picture);
        const auto depth = LevelDepth::Of(picture.Solution());
        EXPECT_EQ(depth.Rounds, c.rounds);
        EXPECT_DOUBLE_EQ(depth.RoundOneFraction, c.fraction);
        EXPECT_EQ(depth.Solved, c.solved);
        EXPECT_EQ(depth.Cells, picture.Width * picture.Height);
    }
}

TEST(LevelDepthTest, MediansAndBandsReadAsTheBuildTellsThem) {
    EXPECT_EQ(Median({}), 0.0);
    EXPECT_EQ(Median({3}), 3.0);
    EXPECT_EQ(Median({1, 5, 2}), 2.0);
    EXPECT_EQ(Median({4, 1, 3, 2}), 2.5);

    const DepthBand medium{"Medium", 6, 1e9, 0.0, 0.40};
    EXPECT_EQ(medium.ToString(), "at least 6 rounds, round-1 fraction at most 0.40");
    EXPECT_TRUE(medium.Holds(6, 0.40));
    EXPECT_FALSE(medium.Holds(5.5, 0.30));
    EXPECT_FALSE(medium.Holds(8, 0.41));
    const DepthBand between{"Seaside", 4, 6, 0.40, 0.55};
    EXPECT_EQ(between.ToString(), "rounds 4 to 6, round-1 fraction 0.40 to 0.55");
    EXPECT_FALSE(between.Holds(6.5, 0.5));
    EXPECT_FALSE(between.Holds(5, 0.39));
    EXPECT_EQ(DepthBand::ForPackage("Dailies2017_01"), nullptr);
    ASSERT_NE(DepthBand::ForPackage("Master"), nullptr);
}

// A solid 10x10 block with a notch: shallow, every clue gives its line away.
const char* kSlab =
    "palette a=#3366aa b=#ffcc00\n"
    "aaaaaaaaaa\n"
    "aaaaaaaaaa\n"
    "aabbbbbbaa\n"
    "aabbbbbbaa\n"
    "aabbbbbbaa\n"
    "aabbbbbbaa\n"
    "aabbbbbbaa\n"
    "aabbbbbbaa\n"
    "aaaaaaaaaa\n"
    "aaaaa.aaaa\n";

TEST(LevelDepthTest, TheSearchDeepensAPictureWithinItsBudgetAndTheSameSeedGivesTheSamePicture) {
    const LevelPicture slab = Picture(kSlab);
    const auto before = LevelDepth::Of(slab.Solution());
    ASSERT_TRUE(before.Solved);
    ASSERT_LT(before.Rounds, 4);

    DepthSearch::Goal goal;
    goal.Rounds = 4;
    goal.Fraction = 0.45;
    goal.MinShare = 0.35;
    goal.MaxShare = 0.60;
    goal.Budget = 0.8;
    goal.EdgeCost = 2;
    goal.InteriorCost = 0;
    goal.Hollow = true;
    goal.Steps = 1000;
    goal.Seed = 1;
    const auto result = DepthSearch::Deepen(slab, goal);
    EXPECT_TRUE(result.Reached);
    const auto after = LevelDepth::Of(result.Picture.Solution());
    EXPECT_TRUE(after.Solved);
    EXPECT_EQ(after.Rounds, result.Depth.Rounds);
    EXPECT_GE(after.Rounds, goal.Rounds);
    EXPECT_LE(after.RoundOneFraction, goal.Fraction);
    EXPECT_GE(after.FilledShare(), goal.MinShare);
    EXPECT_LE(after.FilledShare(), goal.MaxShare);
    EXPECT_LE(result.Cost, static_cast<int>(goal.Budget * 100));
    // Painted cells keep the colours of the drawing.
    for (char c : result.Picture.Cells) EXPECT_TRUE(c == '.' || c == 'a' || c == 'b') << c;

    // The source text reads back as the same picture.
    const LevelPicture again = Picture(DepthSearch::SourceText(result.Picture, "Slab\ndeepened"));
    EXPECT_EQ(again.Cells, result.Picture.Cells);
    EXPECT_EQ(again.Palette, slab.Palette);
    EXPECT_EQ(DepthSearch::Deepen(slab, goal).Picture.Cells, result.Picture.Cells);

    // No budget: nothing may change, the goal is not reached.
    goal.Budget = 0;
    goal.InteriorCost = 1;
    goal.Hollow = false;
    const auto stuck = DepthSearch::Deepen(slab, goal);
    EXPECT_EQ(stuck.Picture.Cells, slab.Cells);
    EXPECT_FALSE(stuck.Reached);
}

TEST(LevelDepthTest, TidyingClearsStrayCellsAndFillsSingleHolesOnlyWhereTheGoalHolds) {
    // A single hole inside a block and a stray cell in a corner.
    const LevelPicture speckled = Picture(
        "palette r=#ff0000 b=#0000ff\n"
        "rrbrr\n"
        "rr.rr\n"
        "rrbrr\n"
        ".....\n"
        "....r\n");
    ASSERT_EQ(LevelDepth::Of(speckled.Solution()).Rounds, 2);
    DepthSearch::Goal goal;
    goal.Rounds = 1;
    goal.Fraction = 1.0;
    goal.MinShare = 0.0;
    goal.MaxShare = 1.0;
    const auto tidied = DepthSearch::Tidy(speckled, goal);
    EXPECT_TRUE(tidied.Reached);
    EXPECT_EQ(tidied.Changed, 2);
    EXPECT_EQ(std::string(tidied.Picture.Cells.begin(), tidied.Picture.Cells.end()),
              "rrbrr"
              "rrrrr"
              "rrbrr"
              "....."
              ".....");
    EXPECT_EQ(tidied.Depth.Rounds, 1);

    // Clearing the stray cell would take the picture below two rounds: only the hole is filled.
    goal.Rounds = 2;
    const auto kept = DepthSearch::Tidy(speckled, goal);
    EXPECT_EQ(kept.Changed, 1);
    EXPECT_EQ(kept.Picture.At(2, 1), 'r');
    EXPECT_EQ(kept.Picture.At(4, 4), 'r');
    EXPECT_EQ(kept.Depth.Rounds, 2);
    // A goal the picture misses already: told, and nothing is changed.
    goal.Rounds = 3;
    const auto missed = DepthSearch::Tidy(speckled, goal);
    EXPECT_FALSE(missed.Reached);
    EXPECT_EQ(missed.Picture.Cells, speckled.Cells);
}

}  // namespace

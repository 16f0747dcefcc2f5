/*
 * Checks how classic and expert clues derive their flags from a line's cell states. Lines are
 * written as strings, one letter per cell, and turned into real cells; the clue under test
 * refreshes itself on construction, and its flags are read back as a string of digits. Further
 * tests cover the refused line counts and the equality of expert segments.
 */
#include <stdexcept>

#include "nonogram/board/testsupport/PuzzleTestSupport.h"
#include "nonogram/clues/ClassicLineClue.h"
#include "nonogram/clues/ExpertLineClue.h"

namespace {

using namespace PuzzleTesting;

// One line: picture '#' per cell, states as letters.
CellLine MakeLine(const std::string& picture, const std::string& states) {
    CellLine line;
    // The loop follows the picture's length, so states needs at least as many letters.
    for (std::size_t i = 0; i < picture.size(); ++i) {
        line.push_back(
            std::make_shared<NonogramCell>(static_cast<int>(i), 0, StateOf(states[i]), picture[i] == '#', false));
    }
    return line;
}

// Gives one digit per number in clue order: "101" means the first and last are done and the middle
// one is open.
std::string Flags(const LineClue& clue) {
    std::string flags;
    for (const auto& segment : clue.Segments) flags += segment->Fulfilled ? '1' : '0';
    return flags;
}

std::vector<int> Counts(const LineClue& clue) {
    std::vector<int> counts;
    for (const auto& segment : clue.Segments) counts.push_back(segment->PaintedCellCount());
    return counts;
}

struct ClassicCase {
    const char* name;
    std::string picture;
    std::string states;
    // Holds the numbers expected from the picture, whatever the states are.
    std::vector<int> clue;
    bool fulfilled;
    std::string flags;
};

// The rows cover the places where matching can stop. For PP.. against 1, 1 the single run of 2
// fails at the start and the blank last cell stops the other side, giving "00".
TEST(ClassicLineClueTest, ComputesTheClueAndMarksNumbersMatchedFromEitherEnd) {
    const std::vector<ClassicCase> cases = {
        {"blank cells do not matter once the runs match", "##.#.", "PPXP.", {2, 1}, true, "11"},
        {"a wrong run stops the start pass, a blank end stops the end pass", "#.#.", "PP..", {1, 1}, false, "00"},
        {"numbers matched from both ends, the middle one open", "##.#.#..", "XXPPX..P", {2, 1, 1}, false, "101"},
        {"runs separated by crosses match in order from the start", "#.#.#", "PXP..", {1, 1, 1}, false, "110"},
        {"more runs than numbers mark nothing", "###.", "P.P.", {3}, false, "0"},
        {"an empty line is fulfilled while nothing is painted", "...", "X..", {}, true, ""},
        {"an empty line is unfulfilled as soon as a cell is painted", "...", ".P.", {}, false, ""},
        {"a full line", "####", "PpPP", {4}, true, "1"},
        {"a blank line marks nothing", "#.##", "....", {1, 2}, false, "00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClassicLineClue clue(MakeLine(c.picture, c.states), LineType::Row);
        EXPECT_EQ(Counts(clue), c.clue);
        EXPECT_EQ(clue.Fulfilled, c.fulfilled);
        EXPECT_EQ(Flags(clue), c.flags);
        // The constructor has already refreshed once, so this also shows that repeating it on
        // unchanged cells gives the same answer.
        EXPECT_EQ(clue.RefreshFulfillment(), c.fulfilled);
    }
}

// Two lines for an expert clue, each given as state letters (painted 'P', crossed 'X', blank '.').
struct ExpertCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<ExpertSegment> clue;
    bool fulfilled;
    std::string flags;
};

// Each expected segment reads as count, first line, last line. For PP.. over .P.. the cells join
// at position 1 into one group of 3 on both lines, hence {3, 0, 1}.
TEST(ExpertLineClueTest, GroupsConnectAlongAndAcrossTheTwoLinesButNotDiagonally) {
    const std::vector<ExpertCase> cases = {
        {"one group across both lines", {"PP..", ".P.."}, {{3, 0, 1}}, true, "1"},
        {"a diagonal touch makes two groups", {"PP..", "..P."}, {{3, 0, 1}}, false, "0"},
        {"groups in one line each", {"P.X.", "XXP."}, {{1, 0, 0}, {1, 1, 1}}, true, "11"},
        {"the lines of a group matter for the whole clue", {"P.X.", "XXP."}, {{1, 1, 1}, {1, 0, 0}}, false, "10"},
        {"one-line clue", {"XPP.X"}, {{2, 0, 0}}, true, "1"},
        {"first group paired from the start, last open at a blank",
         {"PX..", "XX.P"},
         {{1, 0, 0}, {1, 0, 0}, {1, 1, 1}},
         false,
         "100"},
        {"last group matched from a filled end", {"..XP", "..XX"}, {{1, 0, 0}, {1, 0, 0}}, false, "01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CellLine> lines;
        // The picture is left empty because an expert clue takes its numbers from the asset and
        // looks only at the cell states.
        for (const auto& states : c.lines) lines.push_back(MakeLine(std::string(states.size(), '.'), states));
        ExpertClue asset{static_cast<int>(c.lines.size()), c.clue};
        ExpertLineClue clue(std::move(lines), asset, LineType::Column);
        EXPECT_EQ(clue.Fulfilled, c.fulfilled);
        EXPECT_EQ(Flags(clue), c.flags);
        EXPECT_EQ(clue.IsMultiLined(), c.lines.size() > 1);
        // The asset's records keep their own flags.
        for (const auto& segment : asset.Segments) EXPECT_FALSE(segment.Fulfilled);
    }
}

TEST(ExpertLineClueTest, RejectsUnsupportedLineCounts) {
    ExpertClue asset{3, {{1, 0, 0}}};
    // The three lines share the same cells, which does not matter as the constructor throws before
    // reading them.
    std::vector<CellLine> three(3, MakeLine("..", ".."));
    // The exception is caught by hand because EXPECT_THROW checks the type but not the message.
    try {
        ExpertLineClue clue(three, asset, LineType::Row);
        FAIL() << "three lines accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Unsupported expert line count");
    }
    EXPECT_THROW(ExpertLineClue({}, asset, LineType::Row), std::invalid_argument);
}

// A plain Segment of the same count must not be equal, since it has no lines to compare.
TEST(ExpertSegmentTest, EqualityComparesCountAndLinesOnly) {
    ExpertSegment a(3, 0, 1);
    ExpertSegment b(3, 0, 1);
    b.Fulfilled = true;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == ExpertSegment(3, 0, 0));
    EXPECT_FALSE(a == ExpertSegment(2, 0, 1));
    EXPECT_FALSE(a.Equals(Segment(3)));
    EXPECT_TRUE(a.Equals(b));
}

}  // namespace

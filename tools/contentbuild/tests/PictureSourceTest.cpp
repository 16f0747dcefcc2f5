/*
 * Feeds small source texts to PictureSource::Read and checks both ways it can end. A well-formed
 * text must give a picture whose size, row lines, colours and solution agree with the grid. A
 * malformed one must give no picture and fill the Fault with a line and a problem.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/contentbuild/PictureSource.h"

namespace {

using Quintara::ContentBuild::PictureSource;
using Quintara::ContentBuild::Rgba;
using ::testing::HasSubstr;

TEST(PictureSourceTest, ReadsPaletteAndGridPastCommentsAndBlankLines) {
    PictureSource::Fault fault;
    // A byte order mark, mixed line endings, an upper-case hex digit, a double space between
    // entries and trailing blanks after a row must all be tolerated.
    const auto picture = PictureSource::Read(
        "\xEF\xBB\xBF# A heart\n"
        "\n"
        "palette r=#D8434b  k=#2d2a32\r\n"
        "# the grid\n"
        ".r.r.  \n"
        "rkrrr\r\n"
        ".rrr.\n"
        "\n",
        fault);
    ASSERT_TRUE(picture.has_value()) << fault.Line << ": " << fault.Problem;
    EXPECT_EQ(picture->Width, 5);
    EXPECT_EQ(picture->Height, 3);
    EXPECT_EQ(picture->RowLines, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(picture->ColourAt(1, 0), (Rgba{0xd8, 0x43, 0x4b, 0xff}));
    EXPECT_EQ(picture->ColourAt(1, 1), (Rgba{0x2d, 0x2a, 0x32, 0xff}));
    EXPECT_EQ(picture->ColourAt(0, 0), Rgba{});  // the background is transparent
    const auto solution = picture->Solution();
    EXPECT_FALSE(solution.Get(0, 0));
    EXPECT_TRUE(solution.Get(1, 0));
    EXPECT_TRUE(solution.Get(1, 1));
    EXPECT_FALSE(solution.Get(4, 2));
}

TEST(PictureSourceTest, NamesTheLineAndTheProblemOfAMalformedSource) {
    struct Case {
        const char* name;
        const char* text;
        int line;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"empty file", "", 1, "has no palette line"},
        {"only comments", "# a\n# b\n", 3, "has no palette line"},
        {"grid before the palette", "# x\n.rr.\n", 2, "must be the palette"},
        {"a word that only starts like palette", "palettes r=#ffffff\nr\n", 1, "must be the palette"},
        {"no colour", "palette\nr\n", 1, "names no colour"},
        {"entry without '='", "palette r#ffffff\n", 1, "\"r#ffffff\" is not <letter>=#rrggbb"},
        {"short colour", "palette r=#fff\n", 1, "\"r=#fff\" is not"},
        {"colour not hex", "palette r=#ffgfff\n", 1, "is not <letter>=#rrggbb"},
        {"digit as letter", "palette 1=#ffffff\n", 1, "is not <letter>=#rrggbb"},
        {"background in the palette", "palette .=#ffffff\n", 1, "'.' is the background"},
        {"letter twice", "palette r=#ffffff k=#000000 r=#000000\n", 1, "gives the letter 'r' twice"},
        {"no grid", "palette r=#ffffff\n\n", 3, "has no grid rows"},
        {"short row", "palette r=#ffffff\nrrr\nrr\n", 3, "the row is 2 cells long, the first row 3"},
        {"unknown letter", "# c\npalette r=#ffffff\nr.r\nrxr\n", 4, "'x' in column 2 is neither '.' nor a palette"},
        {"letters are case-sensitive", "palette r=#ffffff\nrR\n", 2, "'R' in column 2"},
        {"a tab in the grid", "palette r=#ffffff\nr\tr\n", 2, "a tab in column 2"},
        {"leading blank", "palette r=#ffffff\n rr\n", 2, "a blank in column 1"},
        {"blank line inside the grid", "palette r=#ffffff\nrr\n\nrr\n", 4, "a blank line stands inside the grid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureSource::Fault fault;
        EXPECT_FALSE(PictureSource::Read(c.text, fault).has_value());
        EXPECT_EQ(fault.Line, c.line);
        // Only a fragment is matched, so the rest of a message may be reworded freely.
        EXPECT_THAT(fault.Problem, HasSubstr(c.problem));
    }
}

}  // namespace

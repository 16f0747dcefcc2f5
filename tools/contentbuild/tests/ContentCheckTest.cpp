/*
 * Checks which content is refused and how the faults are worded. Most tests write a small campaign
 * to a temporary folder and run the builder without output folders, so they see the faults of
 * reading and checking together. The last test builds packages in memory and calls the depth check
 * directly, because it needs bands of its own choosing. Rows and columns in the messages count
 * from 1, while the line number of a fault counts lines of the source text, with comment and
 * palette lines included.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/contentbuild/ContentBuilder.h"
#include "tools/contentbuild/ContentCheck.h"
#include "tools/contentbuild/ContentFault.h"
#include "tools/contentbuild/tests/ContentFixture.h"

namespace {

using ContentTesting::ContentFixture;
using ContentTesting::kCorners;
using ContentTesting::kStripes;
using Quintara::ContentBuild::ContentBuilder;
using Quintara::ContentBuild::ContentFault;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Giving the content folder alone makes this a check that writes nothing. A sound campaign gives
// an empty list.
std::vector<ContentFault> Check(const ContentFixture& fixture) {
    return ContentBuilder::Run({.Content = fixture.Content()}).Faults;
}

// A bow tie: unique by its clues, yet rows 3 and 4 are told apart only by trying a placement.
const char* kNeedsAGuess =
    "# bow tie\n"
    "palette g=#22aa44\n"
    ".....\n"
    ".....\n"
    "g..g.\n"
    ".gg..\n"
    ".....\n";

TEST(ContentCheckTest, ALevelWithTwoSolutionsIsRejected) {
    ContentFixture fixture;
    fixture.Campaign("classic", "classic", R"("Pack")");
    // Two diagonal pairs: swapping them keeps every clue.
    fixture.Package("classic", "Pack",
                    {{"levelId_1", "01_corners.txt", kCorners},
                     {"levelId_2", "02_diagonals.txt",
                      "palette b=#0000ff\n"
                      "b....\n"
                      ".b...\n"
                      ".....\n"
                      ".....\n"
                      ".....\n"}});
    EXPECT_THAT(Check(fixture), ElementsAre(ContentFault{"classic/Pack/02_diagonals.txt", 2, "levelId_2",
                                                         "its clues have more than one solution; another differs "
                                                         "first at row 1, column 1"}));
}

TEST(ContentCheckTest, ALevelThatNeedsAGuessIsRejectedNamingTheLevelAndTheRow) {
    ContentFixture fixture;
    fixture.Campaign("classic", "classic", R"("Pack")");
    fixture.Package("classic", "Pack", {{"levelId_7", "01_bow.txt", kNeedsAGuess}});
    const auto faults = Check(fixture);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].File, "classic/Pack/01_bow.txt");
    EXPECT_EQ(faults[0].Line, 5);  // the source line of row 3
    EXPECT_EQ(faults[0].Level, "levelId_7");
    // The 8 cells are columns 1 to 4 of rows 3 and 4; the empty rows and the empty fifth column
    // are settled at once. Row 4 needs two cells side by side and row 3 two cells apart. Placing
    // the pair at columns 1 and 2 would leave 3 and 4 for row 3, which touch, so just the middle
    // pair works, but no single line shows that.
    EXPECT_EQ(faults[0].Problem,
              "it needs a guess: line logic stops at row 3 with 8 cells undecided, the first at row 3, column 1");
    // The text form joins file, line, level and problem in this order.
    EXPECT_EQ(faults[0].ToString(), "classic/Pack/01_bow.txt:5: level 'levelId_7': " + faults[0].Problem);
}

// The umbrella as the first level files had it: one solution, but line logic alone stalls.
TEST(ContentCheckTest, TheOldUmbrellaIsRejectedForNeedingAGuess) {
    ContentFixture fixture;
    fixture.Campaign("classic", "classic", R"("Easy")");
    fixture.Package("classic", "Easy",
                    {{"levelId_10", "05_umbrella.txt",
                      "palette u=#9d8df1\n"
                      "...uu...\n"
                      ".uuuuuu.\n"
                      "uuuuuuuu\n"
                      "u..u...u\n"
                      "...u....\n"
                      "...u....\n"
                      "...u.u..\n"
                      "....u...\n"}});
    const auto faults = Check(fixture);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], (ContentFault{"classic/Easy/05_umbrella.txt", 3, "levelId_10",
                                       "it needs a guess: line logic stops at row 2 with 8 cells undecided, the "
                                       "first at row 2, column 1"}));
}

TEST(ContentCheckTest, SizesIdsAndBundleNamesAreCheckedOverTheWholeContent) {
    ContentFixture fixture;
    // Both ids are valid and differ as ids, but bundle names are in lower case, so they clash
    // there.
    fixture.Campaign("classic", "classic", R"("Pack", "pack")");
    // The folder is "special" but the id inside is "classic", which the first campaign already
    // has. Campaign ids must differ even where the folders do.
    fixture.Campaign("special", "classic", R"("Other", "Odd Pack")");
    fixture.Package("classic", "Pack",
                    {{"levelId_1", "01_corners.txt", kCorners},
                     {"levelId_2", "02_small.txt", "palette r=#ff0000\nrrrr\nrrrr\nrrrr\nrrrr\n"},
                     {"level_3", "03_named.txt", kCorners},
                     {"levelId_4", "04_blank.txt", "palette r=#ff0000\n.....\n.....\n.....\n.....\n.....\n"},
                     {"levelId_5", "05_wide.txt",
                      "palette r=#ff0000\n" + std::string(26, 'r') + "\nr\n" + std::string(26, 'r') + "\n"}});
    // Differs only in case: the package bundle name "pkg-pack" is taken twice.
    fixture.Package("classic", "pack", {{"levelId_6", "01_corners.txt", kCorners}});
    // The level id is already taken in the other campaign: ids must be unique over the whole
    // content, not just within a package.
    fixture.Package("special", "Other", {{"levelId_1", "01_corners.txt", kCorners}});
    fixture.Package("special", "Odd Pack", {{"levelId_8", "01_corners.txt", kCorners}});

    const auto faults = Check(fixture);
    std::vector<std::string> lines;
    // Comparing the printed form makes a mismatch readable. It also shows that a fault without a
    // source line prints no number after the file name.
    for (const auto& fault : faults) lines.push_back(fault.ToString());
    // The order of the faults is left open, but the set is exact. One level may break two rules,
    // as level_3 does. The 26-cell picture is reported for its uneven row alone, with no further
    // fault about its width.
    EXPECT_THAT(lines, ::testing::UnorderedElementsAre(
                           "classic/Pack/02_small.txt: level 'levelId_2': the picture is 4x4; each side must be 5 "
                           "to 25 cells",
                           "classic/Pack/03_named.txt: level 'level_3': the id must be \"levelId_\" followed by a "
                           "number",
                           "classic/Pack/03_named.txt: level 'level_3': the id does not begin with \"levelId_\".",
                           "classic/Pack/04_blank.txt: level 'levelId_4': the picture has no painted cell",
                           "classic/Pack/05_wide.txt:3: level 'levelId_5': the row is 1 cells long, the first row 26",
                           "classic/pack/package.json: the bundle pkg-pack is also made by the package classic/Pack",
                           "special/Odd Pack/package.json: the package id \"Odd Pack\" may hold only letters, "
                           "digits, '.', '_' and '-'",
                           "special/campaign.json: the campaign id classic is also used by classic/campaign.json",
                           "special/Other/01_corners.txt: level 'levelId_1': the id is also used by "
                           "classic/Pack/01_corners.txt"));
}

// A package whose median leaves its band is refused level by level, each fault naming the
// level's figures; the same levels in a package without a band pass.
TEST(ContentCheckTest, APackageOutsideItsDepthBandIsRefusedNamingItsLevelsAndTheirFigures) {
    ContentFixture fixture;
    fixture.Campaign("classic", "classic", R"("Medium")", R"("Loose")");
    // corners: 3 rounds, 16 of 25 cells fixed at once; stripes: 1 round, all fixed at once.
    fixture.Package("classic", "Medium",
                    {{"levelId_1", "01_corners.txt", kCorners}, {"levelId_2", "02_stripes.txt", kStripes}});
    fixture.Package("classic", "Loose",
                    {{"levelId_3", "01_corners.txt", kCorners}, {"levelId_4", "02_stripes.txt", kStripes}});
    // With two levels the median is the mean of both: (3 + 1) / 2 = 2 rounds and (0.64 + 1.00) / 2
    // = 0.82, where 0.64 is 16 / 25. The same levels in Loose must add nothing to the list.
    const std::string median =
        "the package Medium has a median of 2 rounds and 0.82 fixed at once, outside its band (at least 6 "
        "rounds, round-1 fraction at most 0.40); this level takes ";
    EXPECT_THAT(
        Check(fixture),
        ElementsAre(
            ContentFault{"classic/Medium/01_corners.txt", 0, "levelId_1", median + "3 rounds with 0.64 fixed at once"},
            ContentFault{"classic/Medium/02_stripes.txt", 0, "levelId_2", median + "1 round with 1.00 fixed at once"}));
}

TEST(ContentCheckTest, ALevelInsideTheBandIsNotNamedAndLevelsThatGrowShallowerAreRefused) {
    using Quintara::ContentBuild::ContentCheck;
    using Quintara::ContentBuild::DepthBand;
    using Quintara::ContentBuild::LevelSource;
    using Quintara::ContentBuild::PackageSource;
    using Quintara::ContentBuild::PictureSource;
    // Makes a level without touching the disk. The result of Read is dereferenced unchecked, so
    // the text passed in must be a well-formed picture.
    const auto level = [](const std::string& id, const char* text) {
        PictureSource::Fault fault;
        LevelSource source;
        source.Id = id;
        source.Source = id + ".txt";
        source.Picture = *PictureSource::Read(text, fault);
        return source;
    };
    PackageSource package;
    package.Id = "Pack";
    package.Folder = "classic/Pack";
    package.Levels = {level("levelId_1", kCorners), level("levelId_2", kStripes), level("levelId_3", kStripes)};

    // The median (1 round) misses the band on its rounds: the levels below it are named, not
    // the one within it.
    std::vector<ContentFault> faults;
    // The levels take 3, 1 and 1 rounds, so the median is 1 where the band asks for at least 2.
    // Corners with its 3 rounds meets the band and is not named. The fraction limits 0.0 and 1.0
    // let any value through, so the rounds alone decide.
    ContentCheck::CheckDepth(package, DepthBand{"Pack", 2, 1e9, 0.0, 1.0}, faults);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].Level, "levelId_2");
    EXPECT_EQ(faults[1].Level, "levelId_3");
    EXPECT_THAT(faults[0].Problem, HasSubstr("this level takes 1 round with 1.00 fixed at once"));
    // The same list is used for each call, so it is emptied to let the next check see new faults
    // alone.
    faults.clear();
    // The median of 1 round and 1.00 lies on the edges of this band, and the limits themselves
    // count as inside. The three levels also go from deep to shallow, which gives no fault here.
    ContentCheck::CheckDepth(package, DepthBand{"Pack", 1, 3, 0.5, 1.0}, faults);
    EXPECT_TRUE(faults.empty());

    // Deeper levels first, shallower after: the package is refused as a whole.
    package.Levels = {level("levelId_1", kCorners), level("levelId_2", kCorners), level("levelId_3", kStripes),
                      level("levelId_4", kStripes)};
    // Just the name is given, so the band's default limits apply, and the median of these levels
    // does not break them. What remains is the order: 3, 3, 1, 1 rounds gives the halves medians
    // of 3 and 1.
    ContentCheck::CheckDepth(package, DepthBand{"Pack"}, faults);
    // The level is empty and the file is package.json, because the order belongs to the package
    // and not to one level.
    EXPECT_THAT(faults, ElementsAre(ContentFault{"classic/Pack/package.json", 0, "",
                                                 "the levels do not deepen along the package: its later half has a "
                                                 "median of 1 round, its earlier half 3 rounds"}));
    faults.clear();
    // The same four levels in the order 1, 1, 3, 3 pass, so it was their order and not their depth
    // that was refused.
    std::reverse(package.Levels.begin(), package.Levels.end());
    ContentCheck::CheckDepth(package, DepthBand{"Pack"}, faults);
    EXPECT_TRUE(faults.empty());
}

}  // namespace

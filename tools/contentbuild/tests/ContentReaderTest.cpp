/*
 * Checks how authored files become campaigns, packages and levels, and which fault each authoring
 * mistake gives. The first test reads a sound folder and follows the values into the result. The
 * second starts from one sound campaign, spoils one thing per case and expects exactly one fault.
 * The last covers a content folder that is absent or has no campaign. The reader adds its faults
 * to a list passed in by the caller, so that list must be looked at before the content is relied
 * on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/contentbuild/ContentSources.h"
#include "tools/contentbuild/tests/ContentFixture.h"

namespace {

using ContentTesting::ContentFixture;
using ContentTesting::kCorners;
using ContentTesting::kStripes;
using Quintara::ContentBuild::ContentFault;
using Quintara::ContentBuild::ContentReader;
using ::testing::HasSubstr;

TEST(ContentReaderTest, ReadsCampaignsPackagesAndLevelsInTheirOrder) {
    ContentFixture fixture;
    fixture.Campaign("classic", "classic", R"("First_Steps", "Easy")", R"("Extra")");
    fixture.Package("classic", "First_Steps",
                    {{"levelId_1", "01_corners.txt", kCorners, R"(, "Tutorial": "FirstLevelTutorial")"},
                     {"levelId_2", "02_stripes.txt", kStripes, R"(, "Difficulty": "Hard")"}},
                    "#ff8000");
    fixture.Package("classic", "Easy", {{"levelId_3", "01_corners.txt", kCorners}});
    fixture.Package("classic", "Extra", {{"levelId_4", "01_corners.txt", kCorners}});
    // A loose file beside the campaign folders is passed over; a folder there would need a
    // campaign.json.
    fixture.Write("README.md", "not a campaign");
    // Files in a package folder that do not end in .txt are ignored. A .txt file that no level
    // uses would be a fault.
    fixture.Write("classic/First_Steps/notes.md", "not a level");

    std::vector<ContentFault> faults;
    const auto content = ContentReader::Read(fixture.Content(), faults);
    EXPECT_THAT(faults, ::testing::IsEmpty());
    ASSERT_EQ(content.Campaigns.size(), 1u);
    const auto& campaign = content.Campaigns[0];
    EXPECT_EQ(campaign.BundleName, "classic");
    EXPECT_EQ(campaign.FallbackBundleName(), "classic-fallback");
    EXPECT_EQ(campaign.ProgressionVersion, 2);
    ASSERT_EQ(campaign.Packages.size(), 3u);
    EXPECT_EQ(campaign.Packages[0].Id, "First_Steps");
    // Main and extra packages share one list, the main ones first: two main packages put Extra at
    // index 2.
    EXPECT_EQ(campaign.Packages[2].Id, "Extra");
    const auto& first = campaign.Packages[0];
    // The bundle name is made from the id: "pkg-" in front, lower case, and '_' turned into '-'.
    // The title key below keeps the capitals and drops the '_' instead.
    EXPECT_EQ(first.BundleName(), "pkg-first-steps");
    EXPECT_EQ(first.TitleLocaleKey(), "ContentLobbyFirstStepsTitleLocaleKey");
    // The authored colour has no alpha, so the reader adds an opaque one.
    EXPECT_EQ(first.Color, (Quintara::ContentBuild::Rgba{0xff, 0x80, 0x00, 0xff}));
    EXPECT_EQ(first.Price, 3);
    EXPECT_EQ(first.StarsToUnlock, 4);
    EXPECT_EQ(first.Title.at("de"), "TD First_Steps");
    ASSERT_EQ(first.Levels.size(), 2u);
    EXPECT_EQ(first.Levels[0].Tutorial, "FirstLevelTutorial");
    // The first level's entry has no "Difficulty", and Easy is what the reader fills in.
    EXPECT_EQ(first.Levels[0].Difficulty, Quintara::Nonogram::Difficulty::Easy);
    EXPECT_EQ(first.Levels[1].Difficulty, Quintara::Nonogram::Difficulty::Hard);
    EXPECT_EQ(first.Levels[1].Picture.Width, 7);
    EXPECT_EQ(first.Levels[1].Name.at("es"), "E levelId_2");
    // Levels are counted over all packages, the extra one included: 2 + 1 + 1 = 4.
    EXPECT_EQ(content.LevelCount(), 4);
}

// Each case breaks one thing of a sound campaign "c" with the package "P" and its level.
TEST(ContentReaderTest, EveryAuthoringSlipIsAFaultNamingItsFile) {
    // One mistake and the fault it must give. `name` appears in failure messages. File, line and
    // level of `expected` are compared exactly, the problem just as a part of the text.
    struct Case {
        const char* name;
        std::string file;  // rewritten with `text`; empty: nothing rewritten
        std::string text;
        ContentFault expected;  // Problem: a part of the problem
    };
    // The sound level entry. It is complete with its closing brace, so cases can place it in a
    // list or follow it with a second entry.
    const std::string level = R"({"Id": "levelId_1", "Source": "01_a.txt", "Name": {"en": "a", "es": "a", "de": "a"}})";
    // Wraps level entries in an otherwise sound package "P". `more` goes in after the level list,
    // still inside the object, so it must begin with a comma. An empty `levels` gives an empty
    // list.
    auto package = [](const std::string& levels, const std::string& more = "") {
        return R"({"Id": "P", "Color": "#112233", "Title": {"en": "t", "es": "t", "de": "t"}, "Levels": [)" + levels +
               "]" + more + "}";
    };
    // The level entry without its closing brace. A case adds further members and closes it itself,
    // for example with a "Difficulty" that is not known.
    const std::string withLevel = level.substr(0, level.size() - 1);
    // Some cases would break a second rule if the reader went on. The unlisted folder R holds a
    // package with the id "P" and no levels, yet just the folder is reported. A package without
    // levels leaves 01_a.txt unused, and that is not reported either.
    const std::vector<Case> cases = {
        {"campaign JSON broken", "c/campaign.json", "{\"Id\": ", {"c/campaign.json", 0, "", "not valid JSON"}},
        {"campaign without its list",
         "c/campaign.json",
         R"({"Id": "c"})",
         {"c/campaign.json", 0, "", "\"CampaignPackageIds\" is missing"}},
        {"campaign key misspelt",
         "c/campaign.json",
         R"({"Id": "c", "CampaignPackageIds": ["P"], "ExtraPackages": []})",
         {"c/campaign.json", 0, "", "unknown key \"ExtraPackages\""}},
        {"package listed twice",
         "c/campaign.json",
         R"({"Id": "c", "CampaignPackageIds": ["P"], "ExtraPackageIds": ["P"]})",
         {"c/campaign.json", 0, "", "the package P is listed twice"}},
        {"listed package without folder",
         "c/campaign.json",
         R"({"Id": "c", "CampaignPackageIds": ["P", "Q"]})",
         {"c/campaign.json", 0, "", "the package Q has no folder c/Q"}},
        {"package folder not listed", "c/R/package.json", package(""), {"c/R", 0, "", "not listed in campaign.json"}},
        {"package id differs from its folder",
         "c/P/package.json",
         R"({"Id": "Q", "Color": "#112233", "Title": {"en": "t", "es": "t", "de": "t"}, "Levels": [)" + level + "]}",
         {"c/P/package.json", 0, "", "\"Id\" is \"Q\" but the folder is P"}},
        {"colour malformed",
         "c/P/package.json",
         R"({"Id": "P", "Color": "blue", "Title": {"en": "t", "es": "t", "de": "t"}, "Levels": [)" + level + "]}",
         {"c/P/package.json", 0, "", "\"Color\" must be #rrggbb, not \"blue\""}},
        {"title without German",
         "c/P/package.json",
         R"({"Id": "P", "Color": "#112233", "Title": {"en": "t", "es": "t"}, "Levels": [)" + level + "]}",
         {"c/P/package.json", 0, "", "\"Title.de\" is missing"}},
        {"negative price",
         "c/P/package.json",
         package(level, R"(, "Price": -1)"),
         {"c/P/package.json", 0, "", "\"Price\" must be between 0 and"}},
        {"no levels", "c/P/package.json", package(""), {"c/P/package.json", 0, "", "at least one level"}},
        {"level name in French",
         "c/P/package.json",
         package(R"({"Id": "levelId_1", "Source": "01_a.txt", "Name": {"en": "a", "es": "a", "de": "a", "fr": "a"}})"),
         {"c/P/package.json", 0, "levelId_1", "\"Levels[0].Name\" has the language \"fr\""}},
        {"difficulty unknown",
         "c/P/package.json",
         package(withLevel + R"(, "Difficulty": "Medium"})"),
         {"c/P/package.json", 0, "levelId_1", "\"Levels[0].Difficulty\" must be \"Easy\" or \"Hard\""}},
        {"tutorial not a text",
         "c/P/package.json",
         package(withLevel + R"(, "Tutorial": 1})"),
         {"c/P/package.json", 0, "levelId_1", "\"Levels[0].Tutorial\" must be a text"}},
        {"source outside the folder",
         "c/P/package.json",
         package(level +
                 R"(, {"Id": "levelId_2", "Source": "../01_a.txt", "Name": {"en": "a", "es": "a", "de": "a"}})"),
         {"c/P/package.json", 0, "levelId_2", "must name a .txt file in the package folder"}},
        {"source missing",
         "c/P/package.json",
         package(level + R"(, {"Id": "levelId_2", "Source": "02_b.txt", "Name": {"en": "a", "es": "a", "de": "a"}})"),
         {"c/P/package.json", 0, "levelId_2", "its source 02_b.txt does not exist"}},
        {"source used twice",
         "c/P/package.json",
         package(level + ", " + level),
         {"c/P/package.json", 0, "levelId_1", "the source 01_a.txt is used by another level too"}},
        {"picture file not used",
         "c/P/02_unused.txt",
         kCorners,
         {"c/P/02_unused.txt", 0, "", "no level of package.json"}},
        {"picture malformed",
         "c/P/01_a.txt",
         "palette r=#ff0000\nrrrrr\nrrr\n",
         {"c/P/01_a.txt", 3, "levelId_1", "the row is 3 cells long"}},
        {"campaign folder without its record", "d/notes.txt", "x", {"d", 0, "", "has no campaign.json"}},
    };
    for (const auto& c : cases) {
        // Puts the case's name into any failure inside the loop, since the line number is the same
        // for all cases.
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps a file written by one case out of the next.
        ContentFixture fixture;
        fixture.Campaign("c", "c", R"("P")");
        fixture.Write("c/P/package.json", package(level));
        fixture.Write("c/P/01_a.txt", kCorners);
        // This comes after the sound files, so it replaces one of them or adds a file beside them.
        // Written earlier, a broken package.json would be overwritten by the sound one.
        if (!c.file.empty()) fixture.Write(c.file, c.text);

        std::vector<ContentFault> faults;
        (void)ContentReader::Read(fixture.Content(), faults);
        // Exactly one fault is required, so one mistake must not set off others: a campaign.json
        // that can't be parsed must not also make the folder P count as unlisted. The message
        // prints the first and last fault to show what came in addition. A failure here ends the
        // whole test, so later cases are not run.
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0].ToString() + " / " + faults.back().ToString());
        EXPECT_EQ(faults[0].File, c.expected.File);
        EXPECT_EQ(faults[0].Line, c.expected.Line);
        EXPECT_EQ(faults[0].Level, c.expected.Level);
        EXPECT_THAT(faults[0].Problem, HasSubstr(c.expected.Problem));
    }
}

TEST(ContentReaderTest, AMissingOrEmptyContentFolderIsAFault) {
    // Nothing has been written yet, and the fixture makes the content folder on its first Write,
    // so the folder does not exist at this point.
    ContentFixture fixture;
    std::vector<ContentFault> faults;
    (void)ContentReader::Read(fixture.Content(), faults);
    ASSERT_EQ(faults.size(), 1u);
    // The text includes the path of the temporary folder, which differs between runs, so just the
    // fixed parts are compared.
    EXPECT_THAT(faults[0].ToString(), HasSubstr(": the content folder "));
    EXPECT_THAT(faults[0].ToString(), HasSubstr("does not exist"));

    // Writing this file creates the content folder, which moves the test on to the second case:
    // the folder is there but has no campaign in it.
    fixture.Write("README.md", "no campaign yet");
    faults.clear();
    (void)ContentReader::Read(fixture.Content(), faults);
    ASSERT_EQ(faults.size(), 1u);
    // The fault is about the content folder itself, which is written as "." since file names in
    // faults are relative to that folder.
    EXPECT_EQ(faults[0].ToString(), ".: the content folder holds no campaign");
}

}  // namespace

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleReader.h"
#include "engine/assets/JsonAsset.h"
#include "engine/testsupport/TempDir.h"
#include "nonogram/levels/LevelSolver.h"
#include "tools/contentbuild/ContentBuilder.h"
#include "tools/contentbuild/ContentSources.h"
#include "tools/contentbuild/DailiesGenerator.h"
#include "tools/contentbuild/LevelDepth.h"

namespace {

namespace fs = std::filesystem;
using Quintara::ContentBuild::ContentBuilder;
using Quintara::ContentBuild::ContentFault;
using Quintara::ContentBuild::ContentReader;
using Quintara::ContentBuild::LevelSource;
using Quintara::Nonogram::LevelSolver;
using Quintara::Nonogram::LineType;

const fs::path kContent = fs::path(QUINTARA_SOURCE_DIR) / "assets" / "content";
const fs::path kBuiltBundles = fs::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles";
const fs::path kGenerated = fs::path(QUINTARA_GENERATED_CONTENT_DIR);

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The guided tutorials of the first package address lines and cells by index: each level's
// picture must have them, or a tutorial step would wait for a move the board refuses.
TEST(ShippedContentTest, FirstStepsPicturesOfferWhatTheirTutorialsAddress) {
    using Cell = std::pair<int, int>;                     // (column, row)
    using ColumnRuns = std::pair<int, std::vector<int>>;  // a column and the numbers of its clue
    struct Need {
        const char* id;
        const char* tutorial;
        int minWidth;
        int minHeight;
        std::vector<Cell> picture;  // cells the player is asked to paint
        std::vector<Cell> empty;    // cells the player is asked to cross
        std::vector<ColumnRuns> columns;
    };
    const std::vector<Need> needs = {
        // Column 2 is demonstrated in two strokes of two cells; (2, 2) between them is crossed.
        {"levelId_1", "FirstLevelTutorial", 3, 5, {{2, 0}, {2, 1}, {2, 3}, {2, 4}}, {{2, 2}}, {{2, {2, 2}}}},
        // The intersection animations explain a 4 in column 0 and a 3 in column 2 of five rows.
        {"levelId_2", "SecondLevelTutorial", 3, 4, {{0, 1}, {0, 2}, {0, 3}, {2, 2}}, {}, {{0, {4}}, {2, {3}}}},
        {"levelId_3", "ThirdLevelTutorial", 8, 7, {{4, 0}, {5, 0}, {6, 0}}, {{1, 0}, {2, 0}}, {}},
        {"levelId_4", "FourthLevelTutorial", 1, 1, {}, {}, {}},
        {"levelId_5", "FifthLevelTutorial", 10, 1, {}, {}, {}},
    };
    std::vector<ContentFault> faults;
    const auto content = ContentReader::Read(kContent, faults);
    const LevelSource* levels[5] = {};
    for (const auto& campaign : content.Campaigns) {
        if (campaign.BundleName != "classic") continue;
        ASSERT_FALSE(campaign.CampaignPackageIds.empty());
        EXPECT_EQ(campaign.CampaignPackageIds.front(), "First_Steps");  // a first run starts there
        for (const auto& package : campaign.Packages) {
            if (package.Id != "First_Steps") continue;
            ASSERT_EQ(package.Levels.size(), needs.size());
            for (std::size_t i = 0; i < needs.size(); ++i) levels[i] = &package.Levels[i];
        }
    }
    for (std::size_t i = 0; i < needs.size(); ++i) {
        const auto& need = needs[i];
        SCOPED_TRACE(need.id);
        ASSERT_NE(levels[i], nullptr) << "no First_Steps level in classic";
        const auto& level = *levels[i];
        EXPECT_EQ(level.Id, need.id);
        EXPECT_EQ(level.Tutorial, need.tutorial);
        const auto solution = level.Picture.Solution();
        ASSERT_GE(solution.Width(), need.minWidth);
        ASSERT_GE(solution.Height(), need.minHeight);
        for (const auto& [x, y] : need.picture) EXPECT_TRUE(solution.Get(x, y)) << x << ", " << y;
        for (const auto& [x, y] : need.empty) EXPECT_FALSE(solution.Get(x, y)) << x << ", " << y;
        const auto clues = LevelSolver::ClassicClues(solution, LineType::Column);
        for (const auto& [column, runs] : need.columns) {
            std::vector<int> numbers;
            for (const auto& segment : clues[column].Segments) numbers.push_back(segment.PaintedCellCount());
            EXPECT_EQ(numbers, runs) << "column " << column;
        }
    }
    // The first level a new player meets.
    ASSERT_NE(levels[0], nullptr);
    EXPECT_EQ(levels[0]->Picture.Width, 5);
    EXPECT_EQ(levels[0]->Picture.Height, 5);
}

// The content bundles in the build tree are what the content build makes of assets/content
// now, and the manifest bundle lists every bundle file beside it, those built elsewhere too.
// The shipped packages' depth, as the content build measures it: every package has a band and
// its median lies in it; the campaign deepens along its path (the extra and seasonal packages
// between Easy and Medium); the later packages draw with holes and outlines, not solid shapes.
TEST(ShippedContentTest, EveryShippedPackageSitsInItsDepthBandAndTheCampaignDeepensAlongItsPath) {
    using Quintara::ContentBuild::DepthBand;
    using Quintara::ContentBuild::LevelDepth;
    using Quintara::ContentBuild::Median;
    struct Figures {
        double rounds = 0;
        double fraction = 0;
        double share = 0;
    };
    std::vector<ContentFault> faults;
    const auto content = ContentReader::Read(kContent, faults);
    ASSERT_TRUE(faults.empty()) << faults[0].ToString();
    std::map<std::string, Figures> packages;
    for (const auto& campaign : content.Campaigns) {
        for (const auto& package : campaign.Packages) {
            SCOPED_TRACE(package.Id);
            const DepthBand* band = DepthBand::ForPackage(package.Id);
            ASSERT_NE(band, nullptr) << "every shipped package needs a depth band";
            std::vector<double> rounds, fractions, shares;
            for (const auto& level : package.Levels) {
                const auto depth = LevelDepth::Of(level.Picture.Solution());
                EXPECT_TRUE(depth.Solved) << level.Id;
                rounds.push_back(depth.Rounds);
                fractions.push_back(depth.RoundOneFraction);
                shares.push_back(depth.FilledShare());
                const bool later = package.Id == "Medium" || package.Id == "Hard" || package.Id == "Master";
                if (later) {
                    EXPECT_LT(depth.FilledShare(), 0.65) << level.Id << " is a near-solid silhouette";
                }
            }
            const Figures figures{Median(rounds), Median(fractions), Median(shares)};
            EXPECT_TRUE(band->Holds(figures.rounds, figures.fraction))
                << "median " << figures.rounds << " rounds, " << figures.fraction << " fixed at once; band "
                << band->ToString();
            packages[package.Id] = figures;
        }
    }
    for (const char* id : {"First_Steps", "Easy", "Medium", "Hard", "Master", "Animals", "Winter", "Seaside"}) {
        ASSERT_TRUE(packages.contains(id)) << id;
    }
    const auto deeper = [&](const std::string& shallow, const std::string& deep) {
        EXPECT_LE(packages[shallow].rounds, packages[deep].rounds) << shallow << " < " << deep;
        EXPECT_GE(packages[shallow].fraction, packages[deep].fraction) << shallow << " < " << deep;
    };
    deeper("Easy", "Medium");
    deeper("Medium", "Hard");
    deeper("Hard", "Master");
    for (const char* between : {"Animals", "Winter", "Seaside"}) {
        deeper("Easy", between);
        deeper(between, "Medium");
    }
    for (const char* later : {"Medium", "Hard", "Master"}) {
        EXPECT_GE(packages[later].share, 0.35) << later;
        EXPECT_LE(packages[later].share, 0.60) << later;
    }
}

TEST(ShippedContentTest, TheBuiltBundlesAreCurrentAndTheManifestListsEveryOne) {
    Engine::Testing::TempDir dir;
    const auto report = ContentBuilder::Run({.Content = kContent, .MoreContent = {kGenerated}, .Bundles = dir.Path()});
    ASSERT_TRUE(report.Succeeded()) << report.Error << (report.Faults.empty() ? "" : report.Faults[0].ToString());
    for (const auto& name : report.Written) {
        if (name == "Bundles") continue;  // it also names the bundles built elsewhere
        EXPECT_EQ(ReadFile(kBuiltBundles / name), ReadFile(dir / name)) << name << " is stale";
    }

    Engine::BundleContents contents;
    std::string error;
    ASSERT_TRUE(Engine::BundleReader::Read(ReadFile(kBuiltBundles / "Bundles"), 0, contents, error)) << error;
    std::shared_ptr<Engine::AssetBundleManifest> manifest;
    nlohmann::json dlcConfig;
    for (const auto& asset : contents.assets) {
        if (auto m = std::dynamic_pointer_cast<Engine::AssetBundleManifest>(asset)) manifest = m;
        if (asset->name() == "DlcConfig") {
            dlcConfig = nlohmann::json::parse(std::dynamic_pointer_cast<Engine::JsonAsset>(asset)->text());
        }
    }
    ASSERT_NE(manifest, nullptr);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(kBuiltBundles)) {
        const std::string name = entry.path().filename().string();
        if (name != "Bundles") files.push_back(name);
    }
    EXPECT_THAT(manifest->GetAllAssetBundles(), ::testing::UnorderedElementsAreArray(files));
    EXPECT_THAT(files, ::testing::IsSupersetOf({"game-triggers", "default-localization"}));
    // Start-up builds a resources provider for each campaign bundle, and each needs its entry.
    std::vector<std::string> downloadable;
    for (const auto& pair : dlcConfig["dlcNames"]) downloadable.push_back(pair["AssetBundleName"]);
    for (const char* campaign : {"classic", "campaign-special"}) {
        EXPECT_TRUE(manifest->Contains(campaign)) << campaign;
        EXPECT_TRUE(manifest->Contains(std::string(campaign) + "-fallback")) << campaign;
        EXPECT_THAT(downloadable, ::testing::Contains(campaign));
    }
}

}  // namespace

// The generated daily content: one package a month from January 2017 without a gap, one level a
// day in day order, each level named by its date; a second run writes the same pictures.
TEST(ShippedContentTest, TheGeneratedDailiesHoldOnePackageAMonthAndALevelADay) {
    std::vector<ContentFault> faults;
    const auto content = ContentReader::Read(kGenerated, faults);
    ASSERT_TRUE(faults.empty()) << faults.front().ToString();
    ASSERT_EQ(content.Campaigns.size(), 1u);
    const auto& campaign = content.Campaigns.front();
    EXPECT_EQ(campaign.Id, "dailies");
    EXPECT_EQ(campaign.BundleName, "dailies");
    ASSERT_FALSE(campaign.Packages.empty());
    const auto two = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (std::size_t n = 0; n < campaign.Packages.size(); ++n) {
        const int year = 2017 + static_cast<int>(n) / 12, month = static_cast<int>(n) % 12 + 1;
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        const auto& package = campaign.Packages[n];
        const std::string id = "Dailies" + std::to_string(year) + "_" + two(month);
        ASSERT_EQ(package.Id, id);
        EXPECT_EQ(campaign.CampaignPackageIds[n], id);
        ASSERT_EQ(static_cast<int>(package.Levels.size()), kDays[month - 1] + (month == 2 && leap ? 1 : 0)) << id;
        for (std::size_t d = 0; d < package.Levels.size(); ++d)
            EXPECT_EQ(package.Levels[d].Id,
                      "levelId_" + std::to_string(year) + two(month) + two(static_cast<int>(d) + 1));
    }

    Engine::Testing::TempDir dir;
    std::string error;
    ASSERT_TRUE(Quintara::ContentBuild::DailiesGenerator::Write(dir.Path(), 2, error)) << error;
    for (const char* file : {"Dailies2017_01/01_day.txt", "Dailies2017_02/28_day.txt", "Dailies2017_02/package.json"})
        EXPECT_EQ(ReadFile(dir.Path() / "dailies" / file), ReadFile(kGenerated / "dailies" / file)) << file;
    EXPECT_FALSE(fs::exists(dir.Path() / "dailies" / "Dailies2017_03"));
    EXPECT_FALSE(Quintara::ContentBuild::DailiesGenerator::Write(dir.Path(), 0, error));
}

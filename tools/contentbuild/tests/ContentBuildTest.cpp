/*
 * Runs the whole content build on a small authored campaign in a temporary folder, then checks
 * what landed on disk. Bundles are read back through the engine's own reader and PNGs are decoded
 * to raw pixels, so the checks cover the stored result and not the builder's inner state. SetUp
 * writes the content, a test calls Build, and the helpers above the fixture turn the output files
 * into assets, JSON or pixels. The expected pixels and figures follow from the two pictures
 * kCorners and kStripes, so a change to those texts changes many numbers here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleReader.h"
#include "engine/assets/JsonAsset.h"
#include "engine/assets/SpriteAsset.h"
#include "nonogram/levels/LevelConfigReader.h"
#include "tools/contentbuild/ContentBuilder.h"
#include "tools/contentbuild/ContentBundles.h"
#include "tools/contentbuild/tests/ContentFixture.h"

namespace {

namespace fs = std::filesystem;
using ContentTesting::ContentFixture;
using ContentTesting::kCorners;
using ContentTesting::kStripes;
using Quintara::ContentBuild::ContentBuilder;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using Json = nlohmann::json;

// Binary mode keeps the bytes unchanged on platforms that translate line ends, which PNG and
// bundle data need. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A bundle file as the game reads it: assets by entry path.
std::map<std::string, std::shared_ptr<Engine::Asset>> ReadBundle(const fs::path& file) {
    Engine::BundleContents contents;
    std::string error;
    // This is an EXPECT because an ASSERT can't be used in a function that returns a value. After
    // a failed read the function goes on and returns whatever assets were filled in.
    EXPECT_TRUE(Engine::BundleReader::Read(ReadFile(file), 0, contents, error)) << file << ": " << error;
    std::map<std::string, std::shared_ptr<Engine::Asset>> assets;
    // Keying by path puts the assets in byte order, whatever their order in the bundle. If two
    // entries shared a path, the later one would replace the earlier.
    for (const auto& asset : contents.assets) assets[asset->path()] = asset;
    return assets;
}

// The paths come out in the map's sorted order, which lets the tests compare them with
// ElementsAre. Upper case sorts before lower case, so "PackageConfig/..." stands ahead of
// "icons/...".
std::vector<std::string> Paths(const std::map<std::string, std::shared_ptr<Engine::Asset>>& assets) {
    std::vector<std::string> paths;
    for (const auto& [path, asset] : assets) paths.push_back(path);
    return paths;
}

// An asset of another type, or a null one, records a failure and gives a null JSON value, so the
// helper itself never follows a null pointer.
Json JsonOf(const std::shared_ptr<Engine::Asset>& asset) {
    const auto json = std::dynamic_pointer_cast<Engine::JsonAsset>(asset);
    EXPECT_NE(json, nullptr);
    return json ? Json::parse(json->text()) : Json();
}

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    // Pixels lie row by row, four bytes each: in an image 5 wide, At(1, 2) starts at byte (1 + 2 *
    // 5) * 4 = 44. There is no range check, so x and y must lie inside the image.
    std::array<int, 4> At(int x, int y) const {
        const auto* p = &rgba[static_cast<std::size_t>((x + y * width) * 4)];
        return {p[0], p[1], p[2], p[3]};
    }
};

// The last argument of the load call asks for four channels whatever the file holds, which is what
// At counts on; the file's own count goes to `channels` and is not used. The pixels are copied
// before the library's buffer is freed. If decoding fails, `rgba` stays empty.
Decoded DecodePng(const std::string& bytes) {
    Decoded image;
    int channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                              &image.width, &image.height, &channels, 4);
    EXPECT_NE(pixels, nullptr);
    if (pixels != nullptr) {
        image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width * image.height * 4));
        stbi_image_free(pixels);
    }
    return image;
}

class ContentBuildTest : public ::testing::Test {
protected:
    // One package is in the main list and one in the extra list, so both kinds pass through each
    // build. Extra takes the fixture's default colour #336699 and reuses the stripes picture under
    // another level id.
    void SetUp() override {
        fixture.Campaign("classic", "classic", R"("First_Steps")", R"("Extra")");
        fixture.Package("classic", "First_Steps",
                        {{"levelId_1", "01_corners.txt", kCorners, R"(, "Tutorial": "FirstLevelTutorial")"},
                         {"levelId_2", "02_stripes.txt", kStripes, R"(, "Difficulty": "Hard")"}},
                        "#ff8000");
        fixture.Package("classic", "Extra", {{"levelId_3", "01_stripes.txt", kStripes}});
    }

    // The names in OtherBundles stand for bundles made elsewhere: the build lists them in its
    // manifest but does not report them as written. The call can be repeated within a test to
    // rebuild over earlier output.
    ContentBuilder::Report Build() {
        return ContentBuilder::Run({.Content = fixture.Content(),
                                    .Bundles = bundles,
                                    .Sheets = sheets,
                                    .OtherBundles = {"game-triggers", "default-localization"}});
    }

    // This must be declared before the two paths, because members are initialised in order of
    // declaration and both paths are made by calling it.
    ContentFixture fixture;
    fs::path bundles = fixture.Path("out/bundles");
    fs::path sheets = fixture.Path("out/sheets");
};

TEST_F(ContentBuildTest, PackageBundlesHoldTheLevelsTheirNamesAndPictures) {
    const auto report = Build();
    ASSERT_TRUE(report.Succeeded()) << report.Error << (report.Faults.empty() ? "" : report.Faults[0].ToString());
    // ElementsAre also fixes the order: package bundles first, then the campaign and its fallback,
    // and last the bundle that describes them.
    EXPECT_THAT(report.Written, ElementsAre("pkg-first-steps", "pkg-extra", "classic", "classic-fallback", "Bundles"));
    EXPECT_EQ(report.Levels, 3);

    const auto assets = ReadBundle(bundles / "pkg-first-steps");
    EXPECT_THAT(Paths(assets),
                ElementsAre("LevelConfig/levelId_1.json", "LevelConfig/levelId_2.json",
                            "Localization-pkg-first-steps.json", "pictures/levelId_1.png", "pictures/levelId_2.png"));

    // The level asset as the game reads it.
    const auto first = Quintara::Nonogram::LevelConfigReader::Read(
        std::dynamic_pointer_cast<Engine::JsonAsset>(assets.at("LevelConfig/levelId_1.json"))->text(), "levelId_1");
    EXPECT_EQ(first->Id, "levelId_1");
    EXPECT_EQ(first->Tutorial, "FirstLevelTutorial");
    EXPECT_EQ(first->SolutionImage, "levelId_1");
    // The entry of levelId_1 gives no difficulty, so this checks the default; levelId_2 asks for
    // Hard.
    EXPECT_EQ(first->Difficulty, Quintara::Nonogram::Difficulty::Easy);
    ASSERT_EQ(first->Width(), 5);
    ASSERT_EQ(first->Height(), 5);
    // Get takes the column first, then the row. The first row is "rr.rr", so column 0 is painted
    // and column 2 is open, while (2, 2) is the 'k' in the middle.
    EXPECT_TRUE(first->Solution.Get(0, 0));
    EXPECT_FALSE(first->Solution.Get(2, 0));
    EXPECT_TRUE(first->Solution.Get(2, 2));
    const auto second = Quintara::Nonogram::LevelConfigReader::Read(
        std::dynamic_pointer_cast<Engine::JsonAsset>(assets.at("LevelConfig/levelId_2.json"))->text(), "levelId_2");
    EXPECT_EQ(second->Difficulty, Quintara::Nonogram::Difficulty::Hard);
    EXPECT_EQ(second->Width(), 7);
    // The one open cell of the stripes picture: last column, fourth row, counted from 0.
    EXPECT_FALSE(second->Solution.Get(6, 3));

    EXPECT_EQ(JsonOf(assets.at("Localization-pkg-first-steps.json")),
              Json::parse(R"({"en": {"1LevelNameLocaleKey": "N levelId_1", "2LevelNameLocaleKey": "N levelId_2"},
                              "es": {"1LevelNameLocaleKey": "E levelId_1", "2LevelNameLocaleKey": "E levelId_2"},
                              "de": {"1LevelNameLocaleKey": "D levelId_1", "2LevelNameLocaleKey": "D levelId_2"}})"));

    // 7x5 cells at the whole scale that brings the longer side to 256 px or just under: 36.
    const auto sprite = std::dynamic_pointer_cast<Engine::SpriteAsset>(assets.at("pictures/levelId_2.png"));
    ASSERT_NE(sprite, nullptr);
    // A scale of 37 would give 7 * 37 = 259, over 256, so 36 is used: 7 * 36 = 252 wide and 5 * 36
    // = 180 high.
    EXPECT_EQ(sprite->width(), 252);
    EXPECT_EQ(sprite->height(), 180);
    const auto png = DecodePng(sprite->pngBytes());
    ASSERT_EQ(png.width, 252);
    EXPECT_EQ(png.At(0, 0), (std::array<int, 4>{0x10, 0x20, 0x30, 255}));           // row 1, colour a
    // This is the last pixel of the second row of cells: x = 7 * 36 - 1 = 251 and y = 71. An error
    // of one pixel in the cell size would show here.
    EXPECT_EQ(png.At(251, 36 + 35), (std::array<int, 4>{0xff, 0xf7, 0xe8, 255}));   // row 2, colour b
    EXPECT_EQ(png.At(6 * 36 + 10, 3 * 36 + 10), (std::array<int, 4>{0, 0, 0, 0}));  // the background cell
    // Pixel x = 215 is the last one of column 5, right beside the open cell that begins at 216, so
    // the edge between them is checked to the pixel.
    EXPECT_EQ(png.At(6 * 36 - 1, 3 * 36 + 10)[3], 255);                             // its painted neighbour

    const auto corners =
        DecodePng(std::dynamic_pointer_cast<Engine::SpriteAsset>(assets.at("pictures/levelId_1.png"))->pngBytes());
    EXPECT_EQ(corners.width, 255);  // 5 cells of 51 px
    // The middle pixel of cell (2, 2) is (127, 127), which has the palette colour of 'k'.
    EXPECT_EQ(corners.At(2 * 51 + 25, 2 * 51 + 25), (std::array<int, 4>{0x2d, 0x2a, 0x32, 255}));
}

TEST_F(ContentBuildTest, CampaignBundlesAndTheirFallbacksHoldTheRecordsTitlesAndIcons) {
    ASSERT_TRUE(Build().Succeeded());
    // The fallback is a byte-for-byte copy under a second name, so the checks below on the one
    // bundle hold for both.
    EXPECT_EQ(ReadFile(bundles / "classic"), ReadFile(bundles / "classic-fallback"));

    const auto assets = ReadBundle(bundles / "classic");
    EXPECT_THAT(Paths(assets),
                ElementsAre("CampaignConfig/classic.json", "Localization-classic.json", "PackageConfig/Extra.json",
                            "PackageConfig/First_Steps.json", "icons/Extra.png", "icons/First_Steps.png"));
    EXPECT_EQ(JsonOf(assets.at("CampaignConfig/classic.json")),
              Json::parse(R"({"Id": "classic", "CampaignPackageIds": ["First_Steps"], "ExtraPackageIds": ["Extra"],
                              "ProgressionVersion": 2})"));
    const Json package = JsonOf(assets.at("PackageConfig/First_Steps.json"));
    EXPECT_EQ(package["Id"], "First_Steps");
    EXPECT_EQ(package["DependentAssetBundles"], Json::parse(R"(["pkg-first-steps"])"));
    EXPECT_EQ(package["LevelIds"], Json::parse(R"(["levelId_1", "levelId_2"])"));
    // The icon is named by the package id alone; its picture is the entry icons/First_Steps.png in
    // the same bundle.
    EXPECT_EQ(package["Icon"], "First_Steps");
    EXPECT_EQ(package["Price"], 3);
    EXPECT_EQ(package["StarsToUnlock"], 4);
    ASSERT_EQ(package["Color"].size(), 4u);
    // The colour #ff8000 is stored as four fractions of 255 with an opaque alpha added. 0x80 is
    // 128 and 128 / 255 has no exact binary form, hence the tolerance for green.
    EXPECT_DOUBLE_EQ(package["Color"][0].get<double>(), 1.0);
    EXPECT_NEAR(package["Color"][1].get<double>(), 128 / 255.0, 1e-9);
    EXPECT_DOUBLE_EQ(package["Color"][2].get<double>(), 0.0);
    EXPECT_DOUBLE_EQ(package["Color"][3].get<double>(), 1.0);
    EXPECT_EQ(JsonOf(assets.at("Localization-classic.json"))["de"],
              Json::parse(R"({"ContentLobbyFirstStepsTitleLocaleKey": "TD First_Steps",
                              "ContentLobbyExtraTitleLocaleKey": "TD Extra"})"));

    // The icon is the package's first picture.
    const auto icon = std::dynamic_pointer_cast<Engine::SpriteAsset>(assets.at("icons/First_Steps.png"));
    // The map returned by ReadBundle is gone at the end of this statement. The shared pointer
    // taken from it keeps the sprite alive for the comparison.
    const auto picture = std::dynamic_pointer_cast<Engine::SpriteAsset>(
        ReadBundle(bundles / "pkg-first-steps").at("pictures/levelId_1.png"));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(icon->pngBytes(), picture->pngBytes());
}

TEST_F(ContentBuildTest, TheManifestBundleListsEveryShippedBundleAndTheDownloadableOnes) {
    ASSERT_TRUE(Build().Succeeded());
    const auto assets = ReadBundle(bundles / "Bundles");
    EXPECT_THAT(Paths(assets), ElementsAre("AssetBundleManifest.json", "DlcConfig.json", "LocalAssetBundles.json"));

    const auto manifest = std::dynamic_pointer_cast<Engine::AssetBundleManifest>(assets.at("AssetBundleManifest.json"));
    ASSERT_NE(manifest, nullptr);
    // The bundle "Bundles" is not in this list, since it is the one that holds the lists. The
    // order matters further down, where the names are compared as a JSON array.
    const std::vector<std::string> shipped = {"game-triggers", "default-localization", "pkg-first-steps", "pkg-extra",
                                              "classic",       "classic-fallback"};
    EXPECT_THAT(manifest->GetAllAssetBundles(),
                UnorderedElementsAre("game-triggers", "default-localization", "pkg-first-steps", "pkg-extra", "classic",
                                     "classic-fallback"));
    for (const auto& name : shipped) EXPECT_TRUE(manifest->GetAllDependencies(name).empty()) << name;

    // The downloadable list names the campaign and its packages. The fallback and the bundles made
    // elsewhere are left out, although the manifest has them.
    EXPECT_EQ(JsonOf(assets.at("DlcConfig.json")),
              Json::parse(R"({"dlcNames": [{"AssetBundleName": "classic", "Version": 1},
                                           {"AssetBundleName": "pkg-first-steps", "Version": 1},
                                           {"AssetBundleName": "pkg-extra", "Version": 1}]})"));
    const Json local = JsonOf(assets.at("LocalAssetBundles.json"));
    EXPECT_EQ(local["allAssetBundleNames"], Json(shipped));
    EXPECT_EQ(local["AssetBundleNames"], Json(shipped));
}

TEST_F(ContentBuildTest, TheContactSheetShowsEveryPackageRowInOrder) {
    ASSERT_TRUE(Build().Succeeded());
    const auto sheet = DecodePng(ReadFile(sheets / "classic.png"));
    // Two package rows, the longest with two levels, after a 24 px swatch; a level is its 96 px
    // picture and 96 px mask 4 px apart, with a 16 px line of figures under them, 8 px apart.
    constexpr int kLevel = 96 + 4 + 96;
    constexpr int kRow = 96 + 16;
    // The width is 8 + 24 + 8 + 2 * (196 + 8) = 448 and the height 8 + 2 * (112 + 8) = 248. The
    // first tile therefore starts at x = 40, the base of the sample points below.
    EXPECT_EQ(sheet.width, 8 + 24 + 8 + 2 * (kLevel + 8));
    EXPECT_EQ(sheet.height, 8 + 2 * (kRow + 8));
    EXPECT_EQ(sheet.At(8 + 12, 8 + 48), (std::array<int, 4>{0xff, 0x80, 0x00, 255}));  // First_Steps' colour
    EXPECT_EQ(sheet.At(8 + 12, 8 + kRow + 8 + 48), (std::array<int, 4>{0x33, 0x66, 0x99, 255}));
    // The corners picture, 5 cells of 19 px centred in the first tile: its centre cell is 'k',
    // its top-middle cell background; beside it the mask paints both alike and leaves the gap.
    const std::array<int, 4> white{0xff, 0xff, 0xff, 255};
    const std::array<int, 4> painted{0x2d, 0x2a, 0x32, 255};
    // At 19 px a cell, 48 px into the tile is column 2 and row 2, the 'k' cell. The 95 px picture
    // leaves one spare pixel in the 96 px tile, too little to move these samples into another
    // cell.
    EXPECT_EQ(sheet.At(40 + 48, 8 + 48), (std::array<int, 4>{0x2d, 0x2a, 0x32, 255}));
    EXPECT_EQ(sheet.At(40 + 10, 8 + 10), (std::array<int, 4>{0xd8, 0x43, 0x4b, 255}));  // 'r' in the corner
    EXPECT_EQ(sheet.At(40 + 48, 8 + 10), white);
    // The mask begins 96 + 4 = 100 px to the right of the picture. Its corner cell is 'r' in the
    // picture but has the same dark colour here as the 'k' cell.
    EXPECT_EQ(sheet.At(40 + 100 + 10, 8 + 10), painted);
    EXPECT_EQ(sheet.At(40 + 100 + 48, 8 + 48), painted);
    EXPECT_EQ(sheet.At(40 + 100 + 48, 8 + 10), white);
    // Under the tile, its figures ("3r 0.64"): the first glyph's top row is drawn.
    EXPECT_EQ(Quintara::ContentBuild::ContentBundles::DepthLabel({.Rounds = 3, .RoundOneFraction = 0.64}), "3r 0.64");
    // The figures start 4 px below the tile, at y = 108. This pixel has the ink colour, and the
    // one two rows down has the sheet's background, so a solid block in place of the digit would
    // fail.
    EXPECT_EQ(sheet.At(40, 8 + 96 + 4), (std::array<int, 4>{0x20, 0x20, 0x28, 255}));
    EXPECT_EQ(sheet.At(40, 8 + 96 + 4 + 2), (std::array<int, 4>{0xe4, 0xe4, 0xe8, 255}));  // the 3's open middle
    // Extra has one level: the second tile of its row is the sheet's background.
    EXPECT_EQ(sheet.At(40 + kLevel + 8 + 48, 8 + kRow + 8 + 48), (std::array<int, 4>{0xe4, 0xe4, 0xe8, 255}));
}

TEST_F(ContentBuildTest, AFaultWritesNothingAndARebuildDropsBundlesNoLongerMade) {
    ASSERT_TRUE(Build().Succeeded());
    { std::ofstream(bundles / "game-triggers") << "built elsewhere"; }
    { std::ofstream(bundles / "unrelated") << "not ours"; }

    // A faulty level: nothing is written, the earlier bundles stay as they were.
    const std::string before = ReadFile(bundles / "classic");
    // The text has a single row of one cell, too small for a level. It replaces the picture of
    // levelId_3, so one fault in one package has to hold back the whole build.
    fixture.Write("classic/Extra/01_stripes.txt", "palette r=#ff0000\nr\n");
    auto report = Build();
    ASSERT_EQ(report.Faults.size(), 1u);
    EXPECT_TRUE(report.Written.empty());
    EXPECT_EQ(ReadFile(bundles / "classic"), before);

    // The extra package dropped: its bundle goes; what this build never made stays.
    fixture.Campaign("classic", "classic", R"("First_Steps")");
    // The folder must go together with its entry in campaign.json, because a package folder that
    // the campaign does not list is a fault and would stop the rebuild.
    fs::remove_all(fixture.Content() / "classic/Extra");
    report = Build();
    ASSERT_TRUE(report.Succeeded()) << report.Error << (report.Faults.empty() ? "" : report.Faults[0].ToString());
    EXPECT_FALSE(fs::exists(bundles / "pkg-extra"));
    EXPECT_TRUE(fs::exists(bundles / "pkg-first-steps"));
    // This name is in OtherBundles and "unrelated" is in no list at all; both files were written
    // by the test itself, and the clean-up has to leave both alone.
    EXPECT_TRUE(fs::exists(bundles / "game-triggers"));
    EXPECT_TRUE(fs::exists(bundles / "unrelated"));
    EXPECT_FALSE(ReadBundle(bundles / "classic").contains("PackageConfig/Extra.json"));
}

TEST_F(ContentBuildTest, ACheckAloneWritesNothing) {
    // Without output folders Run still reads and checks the content and counts its levels. The
    // last check looks at "out", the parent of both output folders, so creating either of them
    // would fail the test.
    const auto report = ContentBuilder::Run({.Content = fixture.Content()});
    EXPECT_TRUE(report.Succeeded());
    EXPECT_EQ(report.Levels, 3);
    EXPECT_TRUE(report.Written.empty());
    EXPECT_FALSE(fs::exists(fixture.Path("out")));
}

}  // namespace

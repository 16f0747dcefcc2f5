/*
 * Checks the life of an asset bundle from a zip file on disk to loaded assets, scenes and
 * unloading, and the parsing of manifests. The fixture writes a small bundle into a temporary
 * folder for each test and records its CRC, which the tests pass on as it is, altered, or left
 * out. Failures are judged by the returned null, by part of the error text and by what reached the
 * captured log. Tests of asynchronous work create a Runtime first and then step its frames by
 * hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/JsonAsset.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/assets/tests/BundleTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"

using namespace Engine;
using AssetsTest::ZipEntry;

namespace {

// Members are initialised in the order they are declared, so dir must stay above file, whose path
// is built from it. The name "campaign_a" matters too: it becomes the bundle's name, which the
// scene test registers its builder under.
struct BundleFixture : ::testing::Test {
    Engine::Testing::LogCapture log;
    Testing::TempDir dir;
    std::filesystem::path file = dir / "campaign_a";
    std::uint32_t crc = 0;

    BundleFixture() {
        // Six entries, of which five become assets and the scene only a path. The order counts:
        // icon.json stands before icon.png, and the tests expect records in entry order.
        AssetsTest::WriteZip(file, {
                                       {"levels/level_001.json", R"({"$type":"LevelConfig","id":1})"},
                                       {"levels/level_002.json", R"({"$type":"LevelConfig","id":2})"},
                                       {"icon.json", R"({"$type":"PackageConfig"})"},
                                       {"icon.png", AssetsTest::PngHeader(8, 8)},
                                       {"readme.txt", "text"},
                                       {"scenes/Map.scene", ""},
                                   });
        // Taken over the whole zip file as written, which is what BundleReader::Read compares with
        // the expected value.
        crc = AssetsTest::Crc(AssetsTest::ReadFile(file));
    }
};

}  // namespace

TEST_F(BundleFixture, LoadsByNameAndType) {
    // Starts with a text, so that the check below shows a successful load clearing it.
    std::string error = "unset";
    auto bundle = AssetBundle::LoadFromFile(file, crc, &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(bundle->name(), "campaign_a");

    // Full path, file name and stem all find the asset; a typed lookup skips assets of other types.
    EXPECT_EQ(bundle->LoadAsset("levels/level_002.json")->path(), "levels/level_002.json");
    EXPECT_EQ(bundle->LoadAsset("level_002.json")->path(), "levels/level_002.json");
    EXPECT_EQ(bundle->LoadAsset("level_002")->path(), "levels/level_002.json");
    // Both icon.json and icon.png have this stem; the lookup without a type is expected to give
    // the one written first.
    EXPECT_EQ(bundle->LoadAsset("icon")->path(), "icon.json");
    ASSERT_TRUE(bundle->LoadAsset<SpriteAsset>("icon"));
    EXPECT_EQ(bundle->LoadAsset<SpriteAsset>("icon")->width(), 8);
    // The entry exists but is a plain text asset, so the typed lookup gives null, just as an
    // unknown name does.
    EXPECT_FALSE(bundle->LoadAsset<SpriteAsset>("readme"));
    EXPECT_FALSE(bundle->LoadAsset("missing"));

    // All JSON records (JSON assets are text assets too), in entry order.
    auto records = bundle->LoadAllAssets<JsonAsset>();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->name(), "level_001");
    // The third record is icon.json, as icon.png and readme.txt are no JSON assets.
    EXPECT_EQ(records[2]->recordType(), "PackageConfig");
    // The three JSON records and readme.txt; the total of five below adds the picture.
    EXPECT_EQ(bundle->LoadAllAssets<TextAsset>().size(), 4u);
    EXPECT_EQ(bundle->LoadAllAssets().size(), 5u);
    EXPECT_TRUE(bundle->HasScene("Map"));
    EXPECT_TRUE(bundle->HasScene("scenes/Map.scene"));
}

TEST_F(BundleFixture, UnloadWithObjectsEmptiesHeldAssetsWithoutObjectsKeepsThem) {
    // Each round loads the bundle anew, since the one before it has been unloaded.
    for (bool withObjects : {true, false}) {
        auto bundle = AssetBundle::LoadFromFile(file, crc);
        ASSERT_TRUE(bundle);
        // This shared pointer outlives the unloading, so the asset object stays valid in both
        // rounds and only its payload may go.
        auto held = bundle->LoadAsset<JsonAsset>("level_001");
        ASSERT_TRUE(held);
        bundle->Unload(withObjects);
        EXPECT_TRUE(bundle->isUnloaded());
        EXPECT_FALSE(bundle->LoadAsset("level_001"));
        EXPECT_TRUE(bundle->LoadAllAssets().empty());
        // With objects, the held asset is marked unloaded and its text is emptied; without them,
        // it keeps both its state and its text.
        EXPECT_EQ(held->isUnloaded(), withObjects);
        EXPECT_EQ(held->text().empty(), withObjects);
    }
}

TEST_F(BundleFixture, FailedLoadsReturnNullAndLogTheReason) {
    struct Case {
        const char* label;
        std::filesystem::path file;
        std::uint32_t crc;
        const char* errorPart;
    };
    // The first 100 bytes lack the central directory, which a zip archive keeps at its end.
    AssetsTest::WriteFile(dir / "cut", AssetsTest::ReadFile(file).substr(0, 100));
    // The last two cases pass a CRC of 0, which skips the check. For the cut file this lets the
    // fault come from opening the archive and not from a CRC mismatch.
    const std::vector<Case> cases = {
        {"wrong crc", file, crc + 1, "CRC32 mismatch"},
        {"missing file", dir / "nothere", 0, "cannot be opened"},
        {"truncated", dir / "cut", 0, "not a valid bundle archive"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AssetBundle::LoadFromFile(c.file, c.crc, &error)) << c.label;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.label << ": " << error;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.file.filename().string())) << c.label;
    }
}

// A file read ahead on a worker is taken by the next load of the same file and CRC only, once;
// a failed read says nothing until it is taken.
TEST_F(BundleFixture, AReadAheadIsTakenByTheNextLoadOfThatFileOnce) {
    AssetBundle::ReadAhead(file);
    auto bundle = AssetBundle::LoadFromFile(file);
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->Contains("level_002"));
    // Taken once: the next load reads the file as it is now.
    AssetsTest::WriteZip(file, {{"levels/level_003.json", R"({"$type":"LevelConfig","id":3})"}});
    // Finding level_003 and no level_002 proves that this load read the rewritten file and not the
    // earlier bytes again.
    bundle = AssetBundle::LoadFromFile(file);
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->Contains("level_003"));
    EXPECT_FALSE(bundle->Contains("level_002"));

    // Another CRC or another file is read anew.
    AssetBundle::ReadAhead(file, 12345);
    // This load expects no CRC. Had it taken the read that was checked against 12345, it would
    // have failed with a mismatch.
    EXPECT_TRUE(AssetBundle::LoadFromFile(file)) << "not the read that checked another CRC";
    AssetBundle::ReadAhead(dir / "nothere");
    EXPECT_TRUE(AssetBundle::LoadFromFile(file));
    // Gives the worker time to fail on the missing file; without the wait, the empty log below
    // could merely mean that the read had not run yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(log.Texts(Engine::LogType::Error).empty()) << "a read ahead logs nothing itself";
    std::string error;
    EXPECT_FALSE(AssetBundle::LoadFromFile(dir / "nothere", 0, &error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
    // Exactly one error in the whole test: the load just made reports its failure, while the read
    // ahead with the wrong CRC, which no load asked for, stays silent.
    EXPECT_EQ(log.Texts(Engine::LogType::Error).size(), 1u);
}

TEST_F(BundleFixture, AsyncLoadsCompleteInALaterFrame) {
    // Must exist before the requests are made, as it drives the frames in which they complete.
    Runtime runtime;
    auto good = AssetBundle::LoadFromFileAsync(file, crc);
    // Flipping the low eight bits gives a CRC that differs from the file's, so this request has to
    // end with an error and no bundle.
    auto bad = AssetBundle::LoadFromFileAsync(file, crc ^ 0xFFu);
    int callbacks = 0;
    good->OnCompleted([&](AssetBundleCreateRequest&) { ++callbacks; });
    EXPECT_FALSE(good->IsDone());
    ASSERT_TRUE(Engine::Testing::RunUntilAnswered(runtime, [&] { return good->IsDone() && bad->IsDone(); }));
    EXPECT_EQ(callbacks, 1);
    ASSERT_TRUE(good->assetBundle());
    EXPECT_EQ(good->error(), "");
    EXPECT_FALSE(bad->assetBundle());
    EXPECT_NE(bad->error().find("CRC32 mismatch"), std::string::npos);
    // A handler added once done runs at once.
    good->OnCompleted([&](AssetBundleCreateRequest&) { ++callbacks; });
    EXPECT_EQ(callbacks, 2);

    auto bundle = good->assetBundle();
    auto one = bundle->LoadAssetAsync<SpriteAsset>("icon");
    auto all = bundle->LoadAllAssetsAsync<JsonAsset>();
    auto none = bundle->LoadAssetAsync("missing");
    EXPECT_FALSE(one->IsDone());
    // A single frame is enough for the three requests, and the lookup of a missing name also
    // completes, with a null asset.
    runtime.Step(0.01);
    ASSERT_TRUE(one->IsDone() && all->IsDone() && none->IsDone());
    EXPECT_EQ(one->asset()->path(), "icon.png");
    EXPECT_EQ(all->allAssets().size(), 3u);
    EXPECT_FALSE(none->asset());

    // A request still pending when its bundle goes away completes empty.
    auto orphan = bundle->LoadAllAssetsAsync();
    // The create request and the local variable each hold a shared pointer to the bundle, so both
    // are released before the next frame.
    good.reset();
    bundle.reset();
    runtime.Step(0.01);
    EXPECT_TRUE(orphan->IsDone());
    EXPECT_TRUE(orphan->allAssets().empty());
}

TEST_F(BundleFixture, ScenesResolveToTheBuildersRegisteredUnderTheBundleName) {
    Runtime runtime;
    int built = 0;
    // The builder is found by bundle name and scene name together. It captures built by reference,
    // so the counter must outlive the frames that run it.
    SceneManager::RegisterScene("campaign_a", "Map", [&](Scene& scene) {
        ++built;
        scene.CreateRoot("MapRoot");
    });
    auto bundle = AssetBundle::LoadFromFile(file, crc);
    ASSERT_TRUE(bundle);

    // The bundle has no such scene entry, so no operation is returned and the reason goes to the
    // log.
    EXPECT_FALSE(bundle->LoadSceneAsync("Nonogram", LoadSceneMode::Additive));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "holds no scene 'Nonogram'"));

    auto op = bundle->LoadSceneAsync("Map", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    ASSERT_TRUE(runtime.RunUntil([&] { return op->IsDone(); }, 10));
    // The scene is built once for the one load, however many frames that took.
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Map"));

    // After unloading, even a scene that the bundle did hold is refused, with a log message of its
    // own.
    bundle->Unload(true);
    EXPECT_FALSE(bundle->LoadSceneAsync("Map", LoadSceneMode::Additive));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "bundle 'campaign_a' is unloaded"));
}

TEST(AssetBundleManifest, ListsFullDependencyListsAndRejectsBadOnes) {
    std::string error;
    auto manifest = AssetBundleManifest::Parse(
        "AssetBundleManifest",
        R"({"bundles":{"campaign":{"dependencies":["shared","fonts"]},"shared":{"dependencies":["fonts"]},"fonts":{}}})",
        error);
    ASSERT_TRUE(manifest) << error;
    // The list comes back in the order written in the manifest. It already names fonts, which
    // shared needs in turn, because the lists are given in full.
    EXPECT_EQ(manifest->GetAllDependencies("campaign"), (std::vector<std::string>{"shared", "fonts"}));
    EXPECT_TRUE(manifest->GetAllDependencies("fonts").empty());
    // An unknown bundle gives the same empty list as a known one without dependencies, so the
    // result does not tell them apart.
    EXPECT_TRUE(manifest->GetAllDependencies("unknown").empty());
    EXPECT_EQ(manifest->GetAllAssetBundles().size(), 3u);

    // The manifest bundle hands it out by its asset name.
    auto manifestBundle = AssetBundle::LoadFromMemory(
        AssetsTest::ZipBytes({{"AssetBundleManifest", R"({"bundles":{"a":{"dependencies":["b"]},"b":{}}})"}}),
        "Bundles");
    ASSERT_TRUE(manifestBundle);
    auto fromBundle = manifestBundle->LoadAsset<AssetBundleManifest>(AssetBundleManifest::kAssetName);
    ASSERT_TRUE(fromBundle);
    EXPECT_EQ(fromBundle->GetAllDependencies("a"), std::vector<std::string>{"b"});

    // Each text breaks one rule, paired with a part of the message expected for it: for instance
    // "b" is depended on but not listed as a bundle, and "a/b" holds a slash, which a bundle name
    // may not.
    const std::vector<std::pair<const char*, const char*>> bad = {
        {"[]", "not a JSON object"},
        {"{}", "no \"bundles\""},
        {R"({"bundles":{"a":{"dependencies":["b"]}}})", "depends on 'b'"},
        {R"({"bundles":{"a":{"dependencies":["a"]}}})", "lists itself"},
        {R"({"bundles":{"a":{"dependencies":[1]}}})", "not a name"},
        {R"({"bundles":{"a/b":{}}})", "invalid bundle name"},
        {R"({"bundles":{"a":[]}})", "not an object"},
    };
    for (const auto& [json, part] : bad) {
        EXPECT_FALSE(AssetBundleManifest::Parse("m", json, error)) << json;
        EXPECT_NE(error.find(part), std::string::npos) << json << ": " << error;
    }
}

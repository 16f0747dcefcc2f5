/*
 * Checks BundleWriter against AssetBundle. A folder packed twice must give identical files, and
 * the reader must list and load what was packed; entry lists with unusable paths must fail with an
 * error and leave no output file.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/tests/BundleTestSupport.h"

using namespace Engine;

TEST(BundleWriter, WritesReproducibleBundlesTheReaderAccepts) {
    Testing::TempDir dir;
    // b.json is written before a.txt, so the sorted names expected below cannot come from the
    // order of creation.
    AssetsTest::WriteFile(dir / "src/levels/b.json", R"({"$type":"LevelConfig"})");
    AssetsTest::WriteFile(dir / "src/a.txt", "alpha");
    std::string error;
    auto first = BundleWriter::WriteFolder(dir / "src", dir / "one", error);
    ASSERT_TRUE(first) << error;
    auto second = BundleWriter::WriteFolder(dir / "src", dir / "two", error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(AssetsTest::ReadFile(dir / "one"), AssetsTest::ReadFile(dir / "two"));

    auto bundle = AssetBundle::LoadFromFile(dir / "one", *first, &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"a.txt", "levels/b.json"}));
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("a")->text(), "alpha");
}

TEST(BundleWriter, RefusesNamesTheReaderWouldReject) {
    Testing::TempDir dir;
    // The cases are a path that climbs out, an absolute path and a path used twice; the last needs
    // two entries, so each case is a list.
    for (const std::vector<BundleWriter::Entry>& entries : std::vector<std::vector<BundleWriter::Entry>>{
             {{"../up.txt", "x"}}, {{"/abs.txt", "x"}}, {{"a.txt", "x"}, {"a.txt", "y"}}}) {
        std::string error;
        EXPECT_FALSE(BundleWriter::Write(dir / "bad", entries, error)) << entries.front().path;
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(std::filesystem::exists(dir / "bad"));
    }
}

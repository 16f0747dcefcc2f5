/*
 * Runs the VariantLoader component against bundles written to a temporary folder. Each round sets
 * a screen height, creates a fresh loader and steps frames until it reports finished; the tests
 * then look at the bundles it holds and at the console lines. The loader takes a sprite bundle and
 * a scene bundle, and a failure of the first does not keep it from trying the second.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/core/GameObject.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "framework/testsupport/FrameFixture.h"
#include "framework/util/VariantLoader.h"

namespace {

using KVKit::VariantLoader;

class VariantLoaderTest : public FrameFixture {
protected:
    void TearDown() override {
        Engine::Canvas::SetScreenSize(1080, 1920);
        FrameFixture::TearDown();
    }
    // The bundle holds one text file. A failed ASSERT_TRUE returns only from this helper, so the
    // calling test would go on.
    void Bundle(const std::string& name) {
        std::string error;
        ASSERT_TRUE(Engine::BundleWriter::Write(dir / name, {{"readme.txt", name}}, error)) << error;
    }
    // Runs a loader over the folder until it has read both bundles.
    VariantLoader* Run(int screenHeight) {
        // The height is set before the loader exists, since the loader picks its sprite bundle by
        // it.
        Engine::Canvas::SetScreenSize(1080, screenHeight);
        auto* loader = Engine::GameObject::Create("Loader")->AddComponent<VariantLoader>();
        loader->basePath = "file://" + dir.Path().string() + "/";
        // The bundles are read on a worker thread.
        Engine::Testing::RunUntilAnswered(runtime, [loader] { return loader->finished; });
        Frame();  // the console lines of the last step are delivered with the frame
        return loader;
    }
    Engine::Testing::TempDir dir;
};

TEST(VariantLoaderPathTest, TheBundlesLieInTheProjectsBundleFolder) {
    const std::string base = VariantLoader::BasePath();
    EXPECT_EQ(base, "file://" + std::filesystem::current_path().string() + "/Assets/AllMyBundles/");
    EXPECT_EQ(VariantLoader::BundleFile("file:///game/Assets/AllMyBundles/", "scenes"),
              "/game/Assets/AllMyBundles/scenes");
}

TEST_F(VariantLoaderTest, TheScreenHeightChoosesTheSpriteBundle) {
    Bundle("sprites.hd");
    Bundle("sprites.sd");
    Bundle("scenes");
    struct Case {
        int height;
        const char* bundle;
    };
    // No single limit divides these heights: 1000 lies between 900 and 1080 and still gets
    // sprites.sd.
    for (const Case& k : {Case{900, "sprites.hd"}, Case{1080, "sprites.hd"}, Case{1200, "sprites.hd"},
                          Case{1920, "sprites.sd"}, Case{1000, "sprites.sd"}}) {
        auto* loader = Run(k.height);
        ASSERT_TRUE(loader->finished) << k.height;
        ASSERT_TRUE(loader->sprites) << k.height;
        EXPECT_EQ(loader->sprites->name(), k.bundle) << k.height;
        ASSERT_TRUE(loader->scenes);
        // The next round opens the same files again, so both bundles are released first.
        loader->sprites->Unload(true);
        loader->scenes->Unload(true);
    }
    EXPECT_FALSE(console.Contains("failed"));
    // The demonstration scene is asked for; this game registers none.
    EXPECT_TRUE(console.Contains("Demo"));
}

TEST_F(VariantLoaderTest, AMissingBundleIsToldAndTheNextStepGoesOn) {
    struct Case {
        int height;
        const char* message;
    };
    // No bundle was written, so both steps fail, and finished must still be set.
    for (const Case& k : {Case{1080, "load hd failed"}, Case{1920, "load sd failed"}}) {
        auto* loader = Run(k.height);
        ASSERT_TRUE(loader->finished);
        EXPECT_FALSE(loader->sprites);
        EXPECT_FALSE(loader->scenes);
        EXPECT_TRUE(console.Contains(Engine::LogType::Log, k.message)) << k.height;
    }
    EXPECT_TRUE(console.Contains(Engine::LogType::Log, "load scene failed"));
}

}  // namespace

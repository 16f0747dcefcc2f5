/*
 * Checks the trigger bundle the build produced and the path lookup by which the game finds such
 * content. One test packs the sources afresh, compares the bytes with the built file and loads the
 * bundle through the service. The other goes through the lookup order of packaged and built
 * folders. The fixture points the application at a temporary folder and the real build output
 * before each of them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/TempDir.h"
#include "startup/services/GameServices.h"
#include "startup/triggers/GameTriggersService.h"
#include "tools/bundlebuild/BundleBuilder.h"

namespace {

namespace fs = std::filesystem;
using Quintara::GameTriggers::GameTriggersService;

// Fixed at compile time, so the test reads the build tree it was compiled for.
const fs::path kBuiltContent = QUINTARA_BUILT_CONTENT_DIR;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The game as run from the build tree: packaged data in a folder of its own without bundles.
class BuiltBundlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ApplicationOptions options;
        options.dataDir = dir / "data";
        options.packagedDataDir = dir / "assets";
        options.builtContentDir = kBuiltContent;
        // Created without a "bundles" subfolder, so that a lookup of "bundles" has to go on to the
        // built content.
        fs::create_directories(dir / "assets");
        Engine::Application::Configure(options);
    }
    // GameServices is reached through the class, not through a fixture member, so destroying the
    // fixture would not clear it.
    void TearDown() override { Quintara::ServiceLocator::GameServices::Clear(); }

    Engine::Testing::TempDir dir;
    Engine::Runtime runtime;
};

TEST_F(BuiltBundlesTest, TheBuiltTriggerBundleIsCurrentAndTheServiceReadsItsConditions) {
    const fs::path built = kBuiltContent / "bundles" / "game-triggers";
    ASSERT_TRUE(fs::is_regular_file(built)) << built;
    std::string error;
    ASSERT_TRUE(Quintara::BundleBuild::BundleBuilder::Build(fs::path(QUINTARA_SOURCE_DIR) / "assets" / "game-triggers",
                                                            dir / "fresh" / "game-triggers", error))
        << error;
    // Packing is deterministic, so any difference means that the sources changed after the bundle
    // was built, or that the packing itself did.
    EXPECT_EQ(ReadFile(built), ReadFile(dir / "fresh" / "game-triggers"));

    GameTriggersService service;  // the game's own: it finds the bundle folder itself
    auto task = service.LoadConditionsFromBundle("game-triggers");
    // The load finishes while the runtime runs. Completion alone does not mean success, hence the
    // separate assertion after it.
    runtime.RunUntil([&] { return task.IsCompleted(); }, 3);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    auto stars = service.GetCondition("RatingStarCountSinceLastSeen");
    ASSERT_NE(stars, nullptr);
    // The comparison and the target of 5 belong to the authored condition; changing them in the
    // trigger sources means changing them here.
    EXPECT_EQ(stars->Condition, Quintara::GameTriggers::ConditionType::GreaterOrEquals);
    EXPECT_EQ(stars->TargetProgress(), 5);
    EXPECT_EQ(stars->CurrentProgress(), 0);
    service.Dispose();
}

TEST_F(BuiltBundlesTest, PackagedContentComesFirstThenTheBuiltContent) {
    fs::create_directories(dir / "assets" / "packaged-only");
    struct Case {
        const char* relative;
        fs::path expected;
    };
    // The three rows cover a folder found in the packaged data, one found only in the built
    // content, and one found in neither. The last still yields the packaged path, so a caller gets
    // a path that does not exist.
    const std::vector<Case> cases = {
        {"packaged-only", dir / "assets" / "packaged-only"},
        {"bundles", kBuiltContent / "bundles"},
        {"nowhere", dir / "assets" / "nowhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(Engine::Application::PackagedContentPath(c.relative), c.expected);
    }
    // Without a built-content folder (an installed game) the packaged folder is the answer.
    Engine::Application::Configure({.dataDir = dir / "data", .packagedDataDir = dir / "assets"});
    // The same name gave the built folder in the table above; the new configuration leaves
    // builtContentDir unset.
    EXPECT_EQ(Engine::Application::PackagedContentPath("bundles"), dir / "assets" / "bundles");
    // A packaged bundle folder wins over the built one.
    Engine::Application::Configure(
        {.dataDir = dir / "data", .packagedDataDir = dir / "assets", .builtContentDir = kBuiltContent});
    // Created after Configure, so the expectation also shows that the lookup examines the disk
    // when asked and not when configured.
    fs::create_directories(dir / "assets" / "bundles");
    EXPECT_EQ(Engine::Application::PackagedContentPath("bundles"), dir / "assets" / "bundles");
}

}  // namespace

/*
 * Checks how a BuildConfig is found, parsed, cached and printed. The fixture gives each test a
 * fresh temporary folder as the resource root; the tests write files there and then ask for the
 * config. The key test goes another way: it parses a text directly and reads the keys through
 * KVSettings. The last test has no fixture and loads the shipped assets, so it clears the static
 * cache itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/BuildConfig.h"
#include "framework/app/KVSettings.h"

using KVKit::BuildConfig;

namespace {

// The parent folder comes first because an ofstream does not create one, and
// "BuildConfig/copy.json" needs it. The stream is a temporary, so the text is flushed and closed
// before the next statement reads the file.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class BuildConfigTest : public testing::Test {
protected:
    void SetUp() override { Engine::Resources::SetRoot(dir.Path()); }
    void TearDown() override { unsetenv("H4_TEST_SWRVE_KEY"); }
    Engine::Testing::TempDir dir;
};

TEST_F(BuildConfigTest, MissingOrDoubledResourceFailsEveryCall) {
    EXPECT_THROW(
        {
            try {
                BuildConfig::Get();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(),
                             "Could not find any BuildConfig. Create a config asset at the resources folder.");
                // Thrown on so that the outer EXPECT_THROW sees it; the inner catch is there to
                // compare the text.
                throw;
            }
        },
        std::runtime_error);
    Write(dir / "BuildConfig.json", "{}");
    Write(dir / "BuildConfig" / "copy.json", "{}");  // equal content still counts twice
    // The second attempt shows that a failure is not remembered as a result: Get searches again
    // and fails with the same message.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            BuildConfig::Get();
            FAIL() << "expected a failure";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Multiple BuildConfig files found. Please remove exceeding configs.");
        }
    }
    std::filesystem::remove(dir / "BuildConfig" / "copy.json");
    EXPECT_NO_THROW(BuildConfig::Get());
}

TEST_F(BuildConfigTest, LoadsOnceAndCaches) {
    Write(dir / "BuildConfig.json", R"({"buildString":"first","store":"Amazon","versionCode":12})");
    const auto& config = BuildConfig::Get();
    EXPECT_EQ(config.BuildString(), "first");
    EXPECT_EQ(config.VersionCode(), 12);
    EXPECT_EQ(config.StoreString(), "amazon");
    // The file changes after the first load, yet both the old text and the old address come back,
    // so references handed out earlier stay usable.
    Write(dir / "BuildConfig.json", R"({"buildString":"second"})");
    EXPECT_EQ(BuildConfig::Get().BuildString(), "first");
    EXPECT_EQ(&BuildConfig::Get(), &config);
}

TEST_F(BuildConfigTest, MalformedResourceIsAClearError) {
    Write(dir / "BuildConfig.json", R"({"store":"Nokia"})");
    EXPECT_THROW(BuildConfig::Get(), std::runtime_error);
    // The first text is valid JSON with an unknown store, this one is not JSON; both must surface
    // as a runtime_error.
    Write(dir / "BuildConfig.json", "not json");
    EXPECT_THROW(BuildConfig::Get(), std::runtime_error);
}

TEST_F(BuildConfigTest, KeysAreReadFromRunTimeSettingsAndNeverPrinted) {
    // The key fields hold the names of settings, not the keys. One name is found in the
    // environment, the two Amplitude names in the settings file, and H4_TEST_UNSET nowhere, which
    // gives an empty text.
    auto config = BuildConfig::Parse(R"({
        "isRelease": false, "isServerDevEnvironment": false,
        "swrveAppKey": "H4_TEST_SWRVE_KEY", "appsFlyerKey": "H4_TEST_UNSET",
        "amplitudeAPIKey": {"Dev": "H4_TEST_AMP_DEV", "Prod": "H4_TEST_AMP_PROD"}})");
    setenv("H4_TEST_SWRVE_KEY", "swrve-secret", 1);
    Write(dir / "settings.json", R"({"H4_TEST_AMP_DEV":"amp-dev-secret","H4_TEST_AMP_PROD":"amp-prod-secret"})");
    KVKit::KVSettings::SetSettingsFile(dir / "settings.json");

    EXPECT_EQ(config.SwrveAppKey(), "swrve-secret");
    EXPECT_EQ(config.AppsFlyerKey(), "");
    // Not a release: the development key, whatever the server environment.
    EXPECT_EQ(config.AmplitudeAPIKey(), "amp-dev-secret");
    // Changing the flag on the same object moves the answer from the Dev name to the Prod name, so
    // the choice is made at each call.
    config.isRelease = true;
    EXPECT_EQ(config.AmplitudeAPIKey(), "amp-prod-secret");

    auto text = config.ToString();
    for (const char* hidden : {"swrveAppKey", "appsFlyerKey", "gameBuildKey", "amplitudeAPIKey", "H4_TEST", "secret"})
        EXPECT_EQ(text.find(hidden), std::string::npos) << hidden;
    EXPECT_NE(text.find("\"isRelease\": true"), std::string::npos) << text;
}

TEST(BuildConfigAsset, ShippedResourceLoadsWithoutKeys) {
    // Cleared before the load so that a config cached by an earlier test is not taken for the
    // shipped one, and again below so that later tests do not see it.
    BuildConfig::ResetCache();
    Engine::Resources::SetRoot(std::filesystem::path(QUINTARA_TEST_ASSETS) / "resources");
    const auto& config = BuildConfig::Get();
    EXPECT_EQ(config.Store(), KVKit::StoreName::Google);
    EXPECT_FALSE(config.FacebookPermissions().empty());
    BuildConfig::ResetCache();
    Engine::Resources::SetRoot({});
}

}  // namespace

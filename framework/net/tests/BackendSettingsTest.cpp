/*
 * Checks what reaches the hosted backend's client for given settings. Each test writes a settings
 * file into a temporary folder with Settings, calls BackendSettings, and compares the resulting
 * endpoint, options or paths and the captured console lines. Settings has to run first, since the
 * values are read at the moment BackendSettings is called.
 */
#include "framework/net/BackendSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/testsupport/HostileFiles.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/KVSettings.h"
#include "framework/testsupport/LogFixture.h"
#include "platform/HostedBackendAuth.h"

namespace KVKit {
namespace {

class BackendSettingsTest : public LogFixture {
protected:
    // Replaces the whole settings file, so nothing from an earlier call in the same test remains.
    // The stream has a block of its own: it must be flushed and closed before Reload reads the
    // file.
    void Settings(const std::string& json) {
        Engine::ApplicationOptions options;
        options.dataDir = data_.Path();
        Engine::Application::Configure(options);
        { std::ofstream(data_ / "settings.json") << json; }
        KVSettings::SetSettingsFile(data_ / "settings.json");
        KVSettings::Reload();
    }
    // A new folder for each test, since the test framework builds a new fixture object every time.
    Engine::Testing::TempDir data_;
};

TEST_F(BackendSettingsTest, TheClientReachesTheConfiguredBackendAsTheConfiguredApps) {
    // The slash at the end of the address is there to be dropped, as the expected baseUrl below
    // shows.
    Settings(R"({"QUINTARA_HOSTED_BACKEND_URL": "https://127.0.0.1:8443/", "QUINTARA_BACKEND_CA_FILE": "/tmp/ca.pem",
                 "QUINTARA_GAME_APP_ID": "1:1:android:aa", "QUINTARA_GAME_API_KEY": "game-key",
                 "QUINTARA_GAME_PROJECT_ID": "quintara-game",
                 "QUINTARA_CROSSAPP_DEV_IOS_APP_ID": "1:2:ios:bb", "QUINTARA_CROSSAPP_DEV_IOS_API_KEY": "dev-key",
                 "QUINTARA_CROSSAPP_DEV_IOS_PROJECT_ID": "crossapp-dev"})");
    BackendSettings::ApplyHostedBackendSettings();

    const auto endpoint = Platform::HostedBackendAuth::Endpoint();
    EXPECT_EQ(endpoint.baseUrl, "https://127.0.0.1:8443");
    // The path is handed on even when no such file exists, so the test does not have to create it.
    EXPECT_EQ(endpoint.caFile, "/tmp/ca.pem");
    EXPECT_EQ(endpoint.stateFolder, (Engine::Application::PersistentDataPath() / "hosted-backend").string());
    const auto& game = Platform::HostedBackendApp::DefaultInstance()->Options();
    EXPECT_EQ(game.appId, "1:1:android:aa");
    EXPECT_EQ(game.apiKey, "game-key");
    EXPECT_EQ(game.projectId, "quintara-game");

    // Development and not Android selects the DEV_IOS group, the only cross-app group in the file
    // above.
    const auto devIos = BackendSettings::CrossAppOptions(true, false);
    EXPECT_EQ(devIos.appId, "1:2:ios:bb");
    EXPECT_EQ(devIos.apiKey, "dev-key");
    EXPECT_EQ(devIos.projectId, "crossapp-dev");
    // The production Android group is not set: it comes out empty and does not fall back to
    // another group.
    EXPECT_TRUE(BackendSettings::CrossAppOptions(false, true).projectId.empty());
    EXPECT_EQ(BackendSettings::CrossAppSetting(false, true, "API_KEY"), "QUINTARA_CROSSAPP_PROD_ANDROID_API_KEY");
    EXPECT_FALSE(console.Contains("game-key"));
}

TEST_F(BackendSettingsTest, AnAddressThatIsNotHttpsMeansNoHostedBackend) {
    Settings(R"({"QUINTARA_HOSTED_BACKEND_URL": "http://127.0.0.1:8080"})");
    BackendSettings::ApplyHostedBackendSettings();
    // The refused address leaves an empty one behind; it is not upgraded to HTTPS.
    EXPECT_TRUE(Platform::HostedBackendAuth::Endpoint().baseUrl.empty());
    EXPECT_TRUE(console.Contains(Engine::LogType::Warning, "QUINTARA_HOSTED_BACKEND_URL is not an HTTPS address"));
}

// The TLS library would wait for ever opening a FIFO with no writer: an authorities file that is
// there but not a readable regular file is refused at once, with one line naming the setting (never
// its value), and the system's authorities serve instead.
TEST_F(BackendSettingsTest, AnAuthoritiesFileThatIsNotARegularFileIsRefusedWithoutBlocking) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::string why;  // "" when the file is handed on
    };
    // The first two cases expect the path back, the missing file included, because only something
    // that is there and is not a regular file is refused.
    const Case cases[] = {
        {"a PEM file", [](const std::filesystem::path& f) { std::ofstream(f) << "-----BEGIN CERTIFICATE-----\n"; }, ""},
        {"a missing file", [](const std::filesystem::path&) {}, ""},
        {"a FIFO no one writes", [](const std::filesystem::path& f) { Engine::Testing::MakeFifo(f); },
         "it is a FIFO, not a regular file"},
        {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
         "it is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the same file name, so each needs its own folder; what the last case
        // made would otherwise be in the way.
        Engine::Testing::TempDir dir;
        const auto file = dir / "ca.pem";
        c.make(file);
        Settings(R"({"QUINTARA_BACKEND_CA_FILE": ")" + file.string() + R"("})");
        // Drops whatever Settings caused to be logged, so that the checks below see only the lines
        // of CaFile.
        console.Clear();
        // A start value that is neither a path nor empty: if CaFile never returned a result, the
        // comparison below would fail even for the refused cases.
        std::string handedOn = "<none>";
        // The time limit turns a blocking open into a failed test instead of a test run that
        // hangs.
        ASSERT_TRUE(Engine::Testing::EndsWithin(std::chrono::seconds(10), [&] { handedOn = BackendSettings::CaFile(); },
                                                {file}))
            << "the check blocked";
        EXPECT_EQ(handedOn, c.why.empty() ? file.string() : std::string());
        if (c.why.empty()) {
            EXPECT_FALSE(console.Contains(Engine::LogType::Warning, "QUINTARA_BACKEND_CA_FILE"));
        } else {
            // The count must be exactly one, so a repeated warning fails as well as a missing one.
            EXPECT_EQ(
                console.Count(Engine::LogType::Warning, "The setting QUINTARA_BACKEND_CA_FILE is not read (" + c.why +
                                                            "): the system's authorities are trusted instead"),
                1);
            EXPECT_FALSE(console.Contains(file.string())) << "a setting's value is never logged";
        }
    }
}

}  // namespace
}  // namespace KVKit

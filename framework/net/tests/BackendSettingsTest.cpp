#include "framework/net/BackendSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Application.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/KVSettings.h"
#include "framework/testsupport/LogFixture.h"
#include "platform/HostedBackendAuth.h"

namespace KVKit {
namespace {

class BackendSettingsTest : public LogFixture {
protected:
    void Settings(const std::string& json) {
        Engine::ApplicationOptions options;
        options.dataDir = data_.Path();
        Engine::Application::Configure(options);
        { std::ofstream(data_ / "settings.json") << json; }
        KVSettings::SetSettingsFile(data_ / "settings.json");
        KVSettings::Reload();
    }
    Engine::Testing::TempDir data_;
};

TEST_F(BackendSettingsTest, TheClientReachesTheConfiguredBackendAsTheConfiguredApps) {
    Settings(R"({"QUINTARA_HOSTED_BACKEND_URL": "https://127.0.0.1:8443/", "QUINTARA_BACKEND_CA_FILE": "/tmp/ca.pem",
                 "QUINTARA_GAME_APP_ID": "1:1:android:aa", "QUINTARA_GAME_API_KEY": "game-key",
                 "QUINTARA_GAME_PROJECT_ID": "quintara-game",
                 "QUINTARA_CROSSAPP_DEV_IOS_APP_ID": "1:2:ios:bb", "QUINTARA_CROSSAPP_DEV_IOS_API_KEY": "dev-key",
                 "QUINTARA_CROSSAPP_DEV_IOS_PROJECT_ID": "crossapp-dev"})");
    BackendSettings::ApplyHostedBackendSettings();

    const auto endpoint = Platform::HostedBackendAuth::Endpoint();
    EXPECT_EQ(endpoint.baseUrl, "https://127.0.0.1:8443");
    EXPECT_EQ(endpoint.caFile, "/tmp/ca.pem");
    EXPECT_EQ(endpoint.stateFolder, (Engine::Application::PersistentDataPath() / "hosted-backend").string());
    const auto& game = Platform::HostedBackendApp::DefaultInstance()->Options();
    EXPECT_EQ(game.appId, "1:1:android:aa");
    EXPECT_EQ(game.apiKey, "game-key");
    EXPECT_EQ(game.projectId, "quintara-game");

    const auto devIos = BackendSettings::CrossAppOptions(true, false);
    EXPECT_EQ(devIos.appId, "1:2:ios:bb");
    EXPECT_EQ(devIos.apiKey, "dev-key");
    EXPECT_EQ(devIos.projectId, "crossapp-dev");
    EXPECT_TRUE(BackendSettings::CrossAppOptions(false, true).projectId.empty());
    EXPECT_EQ(BackendSettings::CrossAppSetting(false, true, "API_KEY"), "QUINTARA_CROSSAPP_PROD_ANDROID_API_KEY");
    EXPECT_FALSE(console.Contains("game-key"));
}

TEST_F(BackendSettingsTest, AnAddressThatIsNotHttpsMeansNoHostedBackend) {
    Settings(R"({"QUINTARA_HOSTED_BACKEND_URL": "http://127.0.0.1:8080"})");
    BackendSettings::ApplyHostedBackendSettings();
    EXPECT_TRUE(Platform::HostedBackendAuth::Endpoint().baseUrl.empty());
    EXPECT_TRUE(console.Contains(Engine::LogType::Warning, "QUINTARA_HOSTED_BACKEND_URL is not an HTTPS address"));
}

}  // namespace
}  // namespace KVKit

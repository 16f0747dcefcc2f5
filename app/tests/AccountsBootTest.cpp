#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accounts/AccountModules.h"
#include "accounts/IAuthProvider.h"
#include "accounts/IKVLogin.h"
#include "accounts/gamelogin/ISocialLoginProvider.h"
#include "app/BootScene.h"
#include "app/tests/StandInFixture.h"
#include "campaigns/BackgroundPackageDownloader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/testsupport/TestResets.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/InfoSetter.h"
#include "framework/app/KVApp.h"
#include "framework/app/KVInitialization.h"
#include "framework/log/LogManagement.h"
#include "framework/net/BackendSettings.h"
#include "framework/net/WebRequests.h"
#include "persistence/files/PersistentDataFolder.h"
#include "screens/map/MapGraphics.h"
#include "screens/map/MapScenes.h"
#include "startup/boot/GameInitialization.h"
#include "startup/services/GameServices.h"
#include "tools/backendstandin/BackendStandIn.h"
#include "tools/backendstandin/TestCertificate.h"

namespace {

namespace fs = std::filesystem;
using Quintara::Accounts::IAuthProvider;
using Quintara::Accounts::IKVLogin;

void ResetProcessState() {
    Engine::Testing::TestResets::RunAll();
    KVKit::KVInitialization::SetGameHooks(nullptr, nullptr);
    Quintara::Initialization::GameInitialization::SetServiceCreators({});
    Quintara::Initialization::GameInitialization::SetLocalizationLoader(nullptr);
    Quintara::Initialization::GameInitialization::SetContentSteps(nullptr);
}

// Boots the real game off screen on the manual clock into its first scene over the data folder,
// plays there, and lets everything of the run go. The console of the run is appended to `console`.
void Boot(const fs::path& dataDir, std::vector<std::string>& console,
          const std::function<void(Engine::Runtime&)>& play) {
    ResetProcessState();
    Engine::Application::Configure({.dataDir = dataDir,
                                    .packagedDataDir = fs::path(QUINTARA_TEST_ASSETS),
                                    .version = std::string("1.2.3"),
                                    .builtContentDir = fs::path(QUINTARA_BUILT_CONTENT_DIR),
                                    .generatedAudioDir = fs::path(QUINTARA_GENERATED_AUDIO_DIR)});
    Quintara::Persistence::PersistentDataFolder::Set({});
    Engine::Resources::SetRoot({});
    Engine::Debug::SetEcho(false);
    const int token =
        Engine::Debug::AddListener([&](Engine::LogType, const std::string& text) { console.push_back(text); });
    {
        Engine::Runtime runtime;
        Engine::NullRenderer renderer{540, 960};
        Engine::UiSystem ui{renderer};
        ui.Attach(runtime);
        Quintara::BootScene::Register("1.2.3");
        Engine::SceneManager::LoadSceneAsync(Quintara::BootScene::kBundleName, Quintara::BootScene::kSceneName);
        const bool arrived = Engine::Testing::RunUntilAnswered(
            runtime,
            [] {
                // The map has arrived once it is built and the package loads it started have ended.
                const auto* map = Quintara::Map::MapScenes::Find();
                return !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition") &&
                       (Engine::SceneManager::IsSceneLoaded("Nonogram") ||
                        (Engine::SceneManager::IsSceneLoaded("MapClassic") && map && map->IsBuilt() &&
                         !Quintara::Campaign::BackgroundPackageDownloader::IsDownloading()));
            },
            3000, Engine::Testing::kFrame, std::chrono::microseconds(500));
        EXPECT_TRUE(arrived);
        if (arrived) play(runtime);
        Quintara::ServiceLocator::GameServices::Clear();
    }
    Engine::Debug::RemoveListener(token);
    Engine::Debug::SetEcho(true);
    ResetProcessState();
    Engine::Resources::SetRoot({});
}

class AccountsBootTest : public BootHarness::StandInFixture {
protected:
};

// What one run saw of the accounts.
struct Seen {
    std::string gameUserId;
    bool anonymous = false;
    std::string idToken;
    std::string cloudSaveUserId;
    bool socialLoginProvider = false;
};

Seen Look(Engine::Runtime& runtime) {
    Seen seen;
    auto auth = KVKit::KVApp::ModuleAs<IAuthProvider>(KVKit::KVApp::Auth);
    if (!auth) return seen;
    seen.gameUserId = auth->GetGameUserId();
    seen.anonymous = auth->IsAnonymous();
    seen.cloudSaveUserId = Quintara::Accounts::AccountModules::CloudSaveServices()->UserId();
    seen.socialLoginProvider =
        Quintara::ServiceLocator::GameServices::GetService<Quintara::Login::ISocialLoginProvider>() != nullptr;
    bool answered = false;
    auth->GetGameIdToken(
        [&](const Quintara::Accounts::KVAuthResult& result) {
            answered = true;
            if (result.Success) seen.idToken = result.Token;
        },
        Quintara::Accounts::Providers::Firebase);
    Engine::Testing::RunUntilAnswered(
        runtime, [&] { return answered; }, 5000, 0.001);
    return seen;
}

TEST_F(AccountsBootTest, AFreshStartSignsInAnonymouslyAtTheStandInKeepsTheGameUserAndLogsNoIdOrToken) {
    Engine::Testing::TempDir data;
    std::vector<std::string> console;
    Seen first;
    Boot(data.Path(), console, [&](Engine::Runtime& runtime) {
        EXPECT_EQ(Look(runtime).gameUserId, "") << "a fresh start has no game user";
        // The analytics user-id setter finds no id: it counts a try, logs the empty game user
        // out and starts the retried anonymous login, whose success reads the id again.
        KVKit::InfoSetter::UpdateOrRescheduleLogin();
        auto auth = KVKit::KVApp::ModuleAs<IAuthProvider>(KVKit::KVApp::Auth);
        ASSERT_TRUE(auth);
        // The login has finished when the cloud-save services are told the new id.
        ASSERT_TRUE(Engine::Testing::RunUntilAnswered(
            runtime, [] { return !Quintara::Accounts::AccountModules::CloudSaveServices()->UserId().empty(); }, 10000,
            0.001));
        first = Look(runtime);
    });
    ASSERT_FALSE(first.gameUserId.empty());
    EXPECT_TRUE(first.anonymous);
    EXPECT_TRUE(first.socialLoginProvider);
    EXPECT_EQ(first.cloudSaveUserId, first.gameUserId);
    ASSERT_FALSE(first.idToken.empty());
    EXPECT_EQ(standIn->IdTokenOwner(first.idToken),
              (std::optional<std::pair<std::string, std::string>>{{"quintara-game", first.gameUserId}}));
    EXPECT_EQ(standIn->RequestCount("/identity/v1/projects/quintara-game/signup-anonymous"), 1);
    // The retried login reported its success: the setter read the id and started its count again.
    const auto has = [&](const std::string& part) {
        for (const auto& line : console)
            if (line.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("[UserIdTriesCount] Added try. Current: 1."));
    EXPECT_TRUE(has("Login finished successfully. Provider: Firebase"));
    EXPECT_TRUE(has(KVKit::InfoSetter::USER_ID_MESSAGE));
    EXPECT_TRUE(has("[UserIdTriesCount] Resetting tries."));
    // The hosted backend's client keeps the user in the data folder.
    EXPECT_TRUE(fs::is_directory(data.Path() / KVKit::BackendSettings::StateFolderName));

    // The next start has the same game user without a new sign-up.
    Seen second;
    Boot(data.Path(), console, [&](Engine::Runtime& runtime) { second = Look(runtime); });
    EXPECT_EQ(second.gameUserId, first.gameUserId);
    EXPECT_TRUE(second.anonymous);
    EXPECT_EQ(second.cloudSaveUserId, first.gameUserId);
    EXPECT_EQ(standIn->RequestCount("/identity/v1/projects/quintara-game/signup-anonymous"), 1);

    for (const auto& line : console) {
        EXPECT_EQ(line.find(first.gameUserId), std::string::npos) << line;
        EXPECT_EQ(line.find(first.idToken), std::string::npos) << line;
        if (!second.idToken.empty()) {
            EXPECT_EQ(line.find(second.idToken), std::string::npos) << line;
        }
    }
}

// The provider exchange against the stand-in's protocol: the social token becomes a server user,
// whose game login keeps the anonymous game user (the stand-in links a new server user to the game
// user whose token comes along).
TEST_F(AccountsBootTest, ASocialLoginAtTheStandInLinksTheAnonymousGameUserWithoutLoggingTokens) {
    Engine::Testing::TempDir data;
    std::vector<std::string> console;
    std::string anonymousId;
    std::optional<std::string> serverUserId;
    std::string linkedId;
    std::string failure = "<no answer>";
    Boot(data.Path(), console, [&](Engine::Runtime& runtime) {
        auto login = KVKit::KVApp::ModuleAs<IKVLogin>(KVKit::KVApp::Login);
        auto auth = KVKit::KVApp::ModuleAs<IAuthProvider>(KVKit::KVApp::Auth);
        ASSERT_TRUE(login && auth);
        bool answered = false;
        login->Login([&](bool, const std::string&, Quintara::Accounts::Providers) { answered = true; },
                     Quintara::Accounts::Providers::Firebase);
        ASSERT_TRUE(Engine::Testing::RunUntilAnswered(
            runtime, [&] { return answered; }, 10000, 0.001));
        anonymousId = auth->GetGameUserId();
        bool settled = false;
        auth->LoginWithFacebook("social-token:fb-42", "fb-42")
            .Then([&] {
                settled = true;
                failure.clear();
            })
            .Catch([&](const std::exception& e) {
                settled = true;
                failure = e.what();
            });
        ASSERT_TRUE(Engine::Testing::RunUntilAnswered(
            runtime, [&] { return settled; }, 10000, 0.001));
        serverUserId = auth->GetServerUserId();
        linkedId = auth->GetGameUserId();
    });
    EXPECT_EQ(failure, "");
    ASSERT_FALSE(anonymousId.empty());
    ASSERT_TRUE(serverUserId.has_value());
    EXPECT_EQ(linkedId, anonymousId);
    const auto gameLogins = standIn->Requests("/auth/v3/users/" + *serverUserId + "/actions/game-login");
    ASSERT_EQ(gameLogins.size(), 1u);
    EXPECT_TRUE(gameLogins[0].Header("X-Veltro-Game-User-Id-Token").has_value());
    for (const auto& line : console) {
        for (const std::string& secret :
             {std::string("social-token:"), std::string("fb-42"), anonymousId, *serverUserId})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

}  // namespace

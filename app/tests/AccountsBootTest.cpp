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
#include "accounts/login/ISocialLoginProvider.h"
#include "app/tests/BootHarness.h"
#include "app/tests/BootStandInFixture.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/InfoSetter.h"
#include "framework/app/KVApp.h"
#include "framework/log/LogManagement.h"
#include "framework/net/BackendSettings.h"
#include "framework/net/WebRequests.h"
#include "startup/services/GameServices.h"
#include "tools/backendstandin/BackendStandIn.h"
#include "tools/backendstandin/TestCertificate.h"

namespace {

namespace fs = std::filesystem;
using Quintara::Accounts::IAuthProvider;
using Quintara::Accounts::IKVLogin;

// Boots the real game to its first scene over the data folder and plays there; the console of the
// run is added to `console`.
void Boot(const fs::path& dataDir, std::vector<std::string>& console,
          const std::function<void(Engine::Runtime&)>& play) {
    BootHarness::Boot(dataDir, {.arrived = BootHarness::FirstSceneArrived, .console = &console},
                      [&](Engine::Runtime& runtime, Engine::UiSystem&) { play(runtime); });
}

class AccountsBootTest : public BootHarness::BootStandInFixture {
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

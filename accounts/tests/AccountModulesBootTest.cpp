/*
 * Boots the framework with the three placeholder modules supplied by factories, waits until the
 * first scene has loaded, and then finds each module again through its interface. The resources
 * directory with the remote configuration defaults has to exist before the start, and so do the
 * factories and the scene list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "accounts/KVAuthPlaceholder.h"
#include "accounts/KVLoginPlaceholder.h"
#include "accounts/KVSocialPlaceholder.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/KVApp.h"
#include "framework/testsupport/FrameFixture.h"

namespace {

using KVKit::KVApp;

class AccountModulesBootTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        std::filesystem::create_directories(resources / "KVRemoteConfig");
        // An empty JSON object is enough for the start-up to get through with no remote settings
        // defined.
        std::ofstream(resources / "KVRemoteConfig" / "Defaults.json") << "{}";
        Engine::Resources::SetRoot(resources.Path());
    }
    void TearDown() override {
        KVApp::ResetForTesting();  // the modules go before the frame loop they live in
        FrameFixture::TearDown();
    }
    Engine::Testing::TempDir resources;
};

// The account modules go through the framework's start-up as its auth, social and login modules
// and are found again through their own interfaces.
TEST_F(AccountModulesBootTest, TheFrameworkStartsTheAccountModulesAndServesThemThroughTheirInterfaces) {
    KVKit::KVAppModuleFactories factories;
    factories.Auth = [](const KVKit::KVArguments&) {
        return std::make_shared<Quintara::Accounts::KVAuthPlaceholder>();
    };
    factories.Social = [](const KVKit::KVArguments&) {
        return std::make_shared<Quintara::Accounts::KVSocialPlaceholder>();
    };
    factories.Login = [](const KVKit::KVArguments&) {
        return std::make_shared<Quintara::Accounts::KVLoginPlaceholder>();
    };
    // The factories have to be in place before Initialize, which creates the modules from them.
    KVApp::SetModuleFactories(factories);
    int firstSceneLoads = 0;
    Engine::SceneManager::RegisterScene("first", "First", [&](Engine::Scene&) { ++firstSceneLoads; });
    // The second entry's "first" is the key registered above, which ties the build list to the
    // counting callback.
    KVApp::SetBuildScenes({{"Boot", "boot", "Boot"}, {"First", "first", "First"}});
    KVApp::Initialize(KVKit::KVArguments{});
    // A loaded first scene is the sign that start-up got through. The assertion stops the test
    // here, so modules are not looked up in an app that is only half started.
    ASSERT_TRUE(runtime.RunUntil([&] { return firstSceneLoads > 0; }, 600));

    auto auth = KVApp::ModuleAs<Quintara::Accounts::IAuthProvider>(KVApp::Auth);
    auto social = KVApp::ModuleAs<Quintara::Accounts::ISocialNetwork>(KVApp::Social);
    auto login = KVApp::ModuleAs<Quintara::Accounts::IKVLogin>(KVApp::Login);
    ASSERT_NE(auth, nullptr);
    ASSERT_NE(social, nullptr);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(auth->GetGameUserId(), "");
    EXPECT_FALSE(login->IsLoggedIn());
    // The log names the concrete classes, which shows that the modules came from these factories.
    for (const char* name : {"KVAuthPlaceholder", "KVSocialPlaceholder", "KVLoginPlaceholder"})
        EXPECT_TRUE(Logged(KVKit::LogLevel::Verbose, std::string("[KVApp] Module initialized: ") + name)) << name;
}

}  // namespace

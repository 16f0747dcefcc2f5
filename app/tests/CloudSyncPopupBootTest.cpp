// End to end: with cloud save switched on, the cloud-sync popup's login and its sync over the map,
// against the loopback stand-in of the backends, through the real loading overlay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "accounts/AccountModules.h"
#include "accounts/ICloudSaveClient.h"
#include "accounts/cloudsave/CloudSaveSwitch.h"
#include "accounts/login/ISocialLoginProvider.h"
#include "accounts/testsupport/FakeSocialSdk.h"
#include "app/tests/BootHarness.h"
#include "app/tests/BootStandInFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/UiSystem.h"
#include "screens/cloud/WantCloudSyncGraphics.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using Quintara::ServiceLocator::GameServices;

// Network answers come from other threads: frames of a millisecond keep the manual clock near real time.
constexpr double kNetFrame = 0.001;

class CloudSyncPopupBootTest : public BootHarness::BootStandInFixture {
public:
    void SetUp() override {
        BootStandInFixture::SetUp();
        Set(Quintara::Accounts::CloudSaveSwitch::SettingName, "1");
    }
};

}  // namespace

// A returning player opens the cloud-sync popup over the map and taps the social login: the
// loading overlay covers the screen while the login and the first sync run at the stand-in, the
// popup closes on the sync's answer (nothing in the cloud yet), the overlay goes, and the stand-in
// has seen the sign-in, the social login and the sync. Drawn in English and German
// (QUINTARA_SCREENSHOT_DIR when set).
TEST_F(CloudSyncPopupBootTest, TheSocialLoginOfThePopupSignsInAndSyncsUnderTheLoadingOverlay) {
    Engine::Testing::TempDir data, pictures;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : pictures.Path();
    BootHarness::BootOptions first;
    first.before = [] {
        auto sdk = std::make_shared<Quintara::Accounts::Testing::FakeSocialSdk>();
        sdk->loginResult = {"", false, Quintara::Accounts::Testing::FakeSocialSdk::TokenFor("fb-7")};
        sdk->SetMe("fb-7", "Ana");
        Quintara::Accounts::AccountModules::SetSocialSdk(sdk);
    };
    BootHarness::Boot(data.Path(), first, nullptr);  // the first start: the first level

    bool popupOpen = false, overlaySeen = false, popupClosed = false, overlayGone = false, loggedIn = false;
    BootHarness::BootOptions returning = first;
    returning.title = "cloud-sync-popup";
    returning.arrived = BootHarness::MapArrived;
    BootHarness::Boot<Engine::SdlRenderer>(data.Path(), returning, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto shoot = [&](const std::string& name) {
            BootHarness::ShootInEachLanguage(
                runtime, ui, [&](const std::string& language) { return out / (name + "-" + language + ".png"); });
        };
        Quintara::Cloud::WantCloudSyncGraphics::OpenPopup(nullptr);
        auto* popup = BootHarness::WaitForOpen<Quintara::Cloud::WantCloudSyncGraphics>(runtime);
        popupOpen = popup != nullptr;
        ASSERT_TRUE(popup);
        Engine::Testing::StepFrames(runtime, 30);
        shoot("cloud-sync-popup");
        auto* login = BootHarness::FindObject("FacebookLoginButton");
        ASSERT_TRUE(login);
        BootHarness::Click(runtime, ui, *login);
        overlaySeen = Engine::Testing::RunUntilAnswered(
            runtime, [] { return Engine::SceneManager::IsSceneLoaded("LoadingInSceneAction"); }, 2000, kNetFrame);
        if (overlaySeen) shoot("cloud-sync-loading");
        popupClosed = Engine::Testing::RunUntilAnswered(
            runtime, [] { return !Engine::SceneManager::IsSceneLoaded("PopupWantCloudSync"); }, 20000, kNetFrame);
        overlayGone = Engine::Testing::RunUntilAnswered(
            runtime, [] { return !Engine::SceneManager::IsSceneLoaded("LoadingInSceneAction"); }, 20000, kNetFrame);
        auto provider = GameServices::GetService<Quintara::Login::ISocialLoginProvider>();
        loggedIn = provider && provider->IsLoggedIn();
        Engine::Testing::StepFrames(runtime, 10);
        shoot("cloud-sync-done");
    });
    EXPECT_TRUE(popupOpen);
    EXPECT_TRUE(overlaySeen) << "the login runs under the loading overlay";
    EXPECT_TRUE(popupClosed);
    EXPECT_TRUE(overlayGone);
    EXPECT_TRUE(loggedIn);
    std::string seen;
    for (const auto& request : standIn->Requests()) seen += request.path + "\n";
    // The game user's sign-in at the hosted backend, the social login at the game services and
    // the sync's look into the cloud storage.
    EXPECT_GE(standIn->RequestCount("/identity/v1/projects/quintara-game/"), 1) << seen;
    EXPECT_EQ(standIn->RequestCount("/auth/v3/users/actions/facebook/login"), 1) << seen;
    EXPECT_GE(standIn->RequestCount("/storage/v1/projects/"), 1) << seen;
}

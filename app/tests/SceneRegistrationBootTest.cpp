// End to end: every scene the game's own code opens through the scene loader or the loading
// indicator is registered by the real boot, and the loading scenes and the download prompt
// behave as the start-up and the loader expect.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/BootHarness.h"
#include "content/testsupport/DLCTestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/KVApp.h"
#include "screens/popups/PopupDownloadDLCGraphics.h"
#include "startup/boot/PopupDownloadDLC.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using Quintara::Constants::AssetBundleNames;
using Quintara::Constants::SceneNames;
using Quintara::ServiceLocator::GameServices;

// Every (bundle, scene) the game's code hands to the scene loader, the loading indicator or the
// engine's scene manager. The expert map is left out: it opens only through the expert campaign,
// which start-up does not register.
const std::vector<std::pair<std::string, std::string>>& ScenesTheGameOpens() {
    static const std::vector<std::pair<std::string, std::string>> scenes = {
        // The loading indicator's two scenes and the start-up's.
        {AssetBundleNames::LoadingSceneTransition, SceneNames::LoadingSceneTransition},
        {AssetBundleNames::LoadingInSceneAction, SceneNames::LoadingInSceneAction},
        {AssetBundleNames::PopupWantCloudSync, SceneNames::PopupDownloadDLC},
        {AssetBundleNames::DamagedFiles, SceneNames::DamagedFiles},
        // Screens.
        {AssetBundleNames::MapClassic, SceneNames::MapClassic},
        {AssetBundleNames::Nonogram, SceneNames::Nonogram},
        {AssetBundleNames::LevelSelect, SceneNames::LevelSelect},
        {AssetBundleNames::MapSpecial, SceneNames::MapSpecial},
        {AssetBundleNames::MapSurpriseLevel, SceneNames::MapSurpriseLevel},
        {AssetBundleNames::MapEvent, SceneNames::MapEvent},
        {AssetBundleNames::DailyLevelSelect, SceneNames::DailyLevelSelect},
        {AssetBundleNames::SceneNews, SceneNames::WhatsNew},
        {AssetBundleNames::Settings, SceneNames::Settings},
        // The shop, VIP and offer popups.
        {AssetBundleNames::PopupShop, SceneNames::PopupShop},
        {AssetBundleNames::PopupVip, SceneNames::PopupVip},
        {AssetBundleNames::PopupVipOfferAllPacks, SceneNames::PopupVipOfferAllPacks},
        {AssetBundleNames::PopupVipOfferAnyOrder, SceneNames::PopupVipOfferAnyOrder},
        {AssetBundleNames::PopupVipOfferDailyReward, SceneNames::PopupVipOfferDailyReward},
        {AssetBundleNames::PopupVipOfferFull, SceneNames::PopupVipOfferFull},
        {AssetBundleNames::PopupVipLifetimeOffer, SceneNames::PopupVipLifetimeOffer},
        {AssetBundleNames::PopupPackVipOffer, SceneNames::PopupPackVipOffer},
        {AssetBundleNames::PopupBuyPack, SceneNames::PopupBuyPack},
        {AssetBundleNames::PopupPurchaseSuccess, SceneNames::PopupPurchaseSuccess},
        {AssetBundleNames::PopupVipEarnedCoins, SceneNames::PopupVipEarnedCoins},
        {AssetBundleNames::PopupSpecialOffer, SceneNames::PopupSpecialOffer},
        {AssetBundleNames::PopupExpertPurchase, SceneNames::PopupExpertPurchase},
        // The generic popups, the privacy question and the rating prompt.
        {AssetBundleNames::PopupActionFail, SceneNames::PopupActionFail},
        {AssetBundleNames::PopupSkipTutorial, SceneNames::PopupSkipTutorial},
        {AssetBundleNames::PopupExitGameConfirmation, SceneNames::PopupExitGameConfirmation},
        {AssetBundleNames::PopupPrivacyPolicyGDPR, SceneNames::PopupPrivacyPolicyGDPR},
        {AssetBundleNames::PopupRating, SceneNames::PopupRating},
        // The level screen's popups.
        {AssetBundleNames::PopupPause, SceneNames::PopupPause},
        {AssetBundleNames::PopupDefeated, SceneNames::PopupDefeated},
        {AssetBundleNames::PopupSkipLevel, SceneNames::PopupSkipLevel},
        {AssetBundleNames::PopupPowerupOffer, SceneNames::PopupPowerupOffer},
        // The how-to pages and the powerups' information.
        {AssetBundleNames::PopupPagedTutorial, SceneNames::PopupPagedTutorial},
        {AssetBundleNames::PopupPowerupScatterReveal, SceneNames::PopupPowerupScatterReveal},
        {AssetBundleNames::PopupPowerupRandomLine, SceneNames::PopupPowerupRandomLine},
        {AssetBundleNames::PopupPowerupChooseLine, SceneNames::PopupPowerupChooseLine},
        {AssetBundleNames::PopupPowerupErrorScan, SceneNames::PopupPowerupErrorScan},
        // Surveys, the daily calendar's popups, the surprise levels and the erase-mode event.
        {AssetBundleNames::PopupSurvey, SceneNames::PopupSurvey},
        {AssetBundleNames::PopupSurveyReward, SceneNames::PopupSurveyReward},
        {AssetBundleNames::PopupPlayPastDaily, SceneNames::PopupPlayPastDaily},
        {AssetBundleNames::PopupPastDailyTip, SceneNames::PopupPastDailyTip},
        {AssetBundleNames::PopupSurpriseLevelEndSeason, SceneNames::PopupSurpriseLevelEndSeason},
        {AssetBundleNames::PopupTutorialSurpriseLevel, SceneNames::PopupTutorialSurpriseLevel},
        {AssetBundleNames::PopupRewardErasedLevel, SceneNames::PopupRewardErasedLevel},
        {AssetBundleNames::PopupTutorialErasedLevel, SceneNames::PopupTutorialErasedLevel},
        {AssetBundleNames::PopupTutorialEvent, SceneNames::PopupTutorialEvent},
        // Cloud save.
        {AssetBundleNames::PopupWantCloudSync, SceneNames::PopupWantCloudSync},
        {AssetBundleNames::PopupWantCloudDesync, SceneNames::PopupWantCloudDesync},
        {AssetBundleNames::PopupSolveCloudSaveConflict, SceneNames::PopupSolveCloudSaveConflict},
    };
    return scenes;
}

}  // namespace

// A new player's real boot, up to the first level: every scene of the list is registered, with
// nothing registered by the test.
TEST(SceneRegistrationBootTest, EverySceneTheGameOpensIsRegisteredByTheRealBoot) {
    Engine::Testing::TempDir data;
    std::vector<std::string> missing;
    bool played = false;
    BootHarness::Boot(data.Path(), {.title = "scenes"}, [&](Engine::Runtime&, Engine::UiSystem&) {
        played = true;
        for (const auto& [bundle, scene] : ScenesTheGameOpens())
            if (!Engine::SceneManager::HasScene(bundle, scene)) missing.push_back(bundle + "/" + scene);
    });
    ASSERT_TRUE(played);
    EXPECT_TRUE(missing.empty()) << [&] {
        std::string all;
        for (const auto& m : missing) all += m + " ";
        return all;
    }();
}

// On the real boot: the overlay opens over the level through the loading indicator and one Hide
// takes it away; the transition shows the game user's id; the download prompt, opened as the
// start-up opens it, ignores the back key and closes on its confirm button with the answer set.
// Each is drawn in English and German (QUINTARA_SCREENSHOT_DIR when set).
TEST(SceneRegistrationBootTest, TheLoadingScenesAndTheDownloadPromptWorkInTheRealGame) {
    Engine::Testing::TempDir data, pictures;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : pictures.Path();
    bool overlayShown = false, overlayHidden = false, promptOpen = false, promptAfterBack = false, promptClosed = false,
         answered = false;
    std::string shownUserId;
    Quintara::Initialization::PopupDownloadDLC::ShouldContinue = false;
    BootHarness::Boot<Engine::SdlRenderer>(
        data.Path(), {.title = "loading-scenes"}, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            auto indicator = GameServices::GetService<Quintara::SceneManagement::ILoadingIndicator>();
            auto loader = GameServices::GetService<Quintara::SceneManagement::ISceneLoader>();
            ASSERT_TRUE(indicator && loader);
            auto shoot = [&](const std::string& name) {
                BootHarness::ShootInEachLanguage(
                    runtime, ui, [&](const std::string& language) { return out / (name + "-" + language + ".png"); });
            };

            // The overlay, as a cloud sync or a sign-in shows it.
            auto overlay = indicator->InSceneActionLoading();
            runtime.RunUntil([&] { return overlay.IsCompleted(); }, 120);
            overlayShown = overlay.IsCompletedSuccessfully() &&
                           Engine::SceneManager::IsSceneLoaded(SceneNames::LoadingInSceneAction) &&
                           indicator->IsLoadingActive();
            shoot("loading-overlay");
            indicator->Hide();
            Engine::Testing::StepFrames(runtime, 5);
            overlayHidden =
                !Engine::SceneManager::IsSceneLoaded(SceneNames::LoadingInSceneAction) && !indicator->IsLoadingActive();

            // The download prompt over the level.
            loader->LoadScene(AssetBundleNames::PopupWantCloudSync, SceneNames::PopupDownloadDLC,
                              Engine::LoadSceneMode::Additive);
            auto* prompt = BootHarness::WaitForOpen<Quintara::Popups::PopupDownloadDLCGraphics>(runtime);
            promptOpen = prompt != nullptr;
            ASSERT_TRUE(prompt);
            Engine::Testing::StepFrames(runtime, 30);
            shoot("download-prompt");
            ui.Input().InjectBackKey();
            Engine::Testing::StepFrames(runtime, 30);
            promptAfterBack = Engine::SceneManager::IsSceneLoaded(SceneNames::PopupDownloadDLC) &&
                              !Quintara::Initialization::PopupDownloadDLC::ShouldContinue;
            auto* confirm = BootHarness::FindObject("ConfirmButton");
            ASSERT_TRUE(confirm);
            BootHarness::Click(runtime, ui, *confirm);
            runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded(SceneNames::PopupDownloadDLC); }, 120);
            promptClosed = !Engine::SceneManager::IsSceneLoaded(SceneNames::PopupDownloadDLC);
            answered = Quintara::Initialization::PopupDownloadDLC::ShouldContinue;

            // The transition, with a signed-in game user.
            auto auth = std::make_shared<ContentTest::FakeAuth>();
            auth->gameUserId = "u-5c81e2";
            const auto realAuth = KVKit::KVApp::Auth;
            KVKit::KVApp::Auth = auth;
            auto transition = indicator->SceneTransitionLoading();
            runtime.RunUntil([&] { return transition.IsCompleted(); }, 120);
            Engine::Testing::StepFrames(runtime, 2);
            if (auto* label = BootHarness::FindObject("UserId"))
                if (auto* text = label->GetComponent<Engine::Text>()) shownUserId = text->text;
            shoot("loading-transition");
            indicator->Hide();
            Engine::Testing::StepFrames(runtime, 2);
            KVKit::KVApp::Auth = realAuth;
        });
    Quintara::Initialization::PopupDownloadDLC::ShouldContinue = false;
    EXPECT_TRUE(overlayShown);
    EXPECT_TRUE(overlayHidden);
    EXPECT_TRUE(promptOpen);
    EXPECT_TRUE(promptAfterBack) << "the back key must not dismiss the prompt";
    EXPECT_TRUE(promptClosed);
    EXPECT_TRUE(answered);
    EXPECT_EQ(shownUserId, "u-5c81e2");
}

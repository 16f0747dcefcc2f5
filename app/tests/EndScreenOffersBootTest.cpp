// End to end: the end screen's gates for a player who is not VIP (this edition has none): the full
// VIP offer every few levels, an interstitial before the flow, and the next level locked behind a
// rewarded ad. On the real boot with the non-VIP stand-in and the scripted ad networks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "economy/SoftCurrencyLib.h"
#include "economy/ads/FeedbackAdNotReady.h"
#include "economy/ads/IInterstitialAdController.h"
#include "economy/ads/InterstitialAdController.h"
#include "economy/ads/RewardedAdController.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "platform/testsupport/ScriptedAdNetwork.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/vip/VipOfferPopupGraphics.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/testsupport/StandInVipService.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::Click;
using BootHarness::FindObject;
using BootHarness::QueryRow;
using BootHarness::Solve;
using BootHarness::WaitForLevel;
using Platform::Testing::ScriptedInterstitialNetwork;
using Platform::Testing::ScriptedRewardedNetwork;
using Quintara::Nonogram::NonogramEndGame;
using Quintara::ServiceLocator::GameServices;
namespace Ads = Quintara::Economy::Ads;

// The game's assets with the offer shown every second level from 0 stars, interstitials on at
// once, and the next classic level locked behind an ad when `adLock`.
fs::path AssetsWithGates(const fs::path& folder, bool adLock) {
    // The whole asset tree is copied first, so the config edit below touches only the copy and
    // leaves the shared test assets as they were. The copy throws if a file is already there, so
    // the folder must not hold these assets yet: one call per folder.
    fs::copy(QUINTARA_TEST_ASSETS, folder, fs::copy_options::recursive);
    const fs::path file = folder / "resources/KVRemoteConfig/RemoteConfigDefaults.json";
    std::ifstream in(file);
    auto defaults = nlohmann::json::parse(in);
    // Closed before the same path is opened again for writing at the end of the function.
    in.close();
    // This assignment replaces the whole section, whereas the lines below change single keys and
    // keep the rest of theirs. With the ad lock on, the multiple is 100, which a test of two wins
    // does not reach, so the VIP offer stays out of the way of the ad.
    defaults["VIPOfferFullRemoteConfig"] = {{"LevelsToShowOfferAfterFirstSession", 0},
                                            {"ShowSubscriptionOfferAtPlaysMultipleOf", adLock ? 100 : 2}};
    defaults["AdvertisementRemoteConfig"]["InterstitialEnabled"] = true;
    defaults["AdvertisementRemoteConfig"]["SecondsToFirstInterstitial"] = 0;
    defaults["AdvertisementRemoteConfig"]["SecondsBetweenInterstitials"] = 0;
    // Written in both cases, so the lock does not depend on what the copied defaults say.
    defaults["ProgressionAdLockRemoteConfig"]["IsEnabled"] = adLock;
    // The unnamed stream is flushed and closed at the end of this statement, so the file is
    // complete before the boot gets the folder.
    std::ofstream(file) << defaults.dump(2);
    return folder;
}

// The ad networks and a player who is VIP or not, as the test says.
struct AdWorld {
    // Held by shared pointer because the registered service and the test use the same object: the
    // game asks it for ads, and the test then plays the network's answers on it and reads what was
    // shown.
    std::shared_ptr<ScriptedInterstitialNetwork> interstitials = std::make_shared<ScriptedInterstitialNetwork>();
    std::shared_ptr<ScriptedRewardedNetwork> rewarded = std::make_shared<ScriptedRewardedNetwork>();
    std::shared_ptr<Quintara::Economy::Vip::Testing::StandInVipService> vip =
        std::make_shared<Quintara::Economy::Vip::Testing::StandInVipService>(false);
    // Must run inside the booted session and before the first level is opened, so that the level's
    // end screen finds these services when it looks for its ads and the VIP state.
    void Enter() {
        GameServices::RegisterService<Platform::Zandrel::IInterstitialAdapter>(interstitials);
        GameServices::RegisterService<Platform::Zandrel::IRewardedAdapter>(rewarded);
        GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(vip);
    }
};

std::string LevelOf(const Quintara::Campaign::PackageResourcesProvider& easy, size_t index) {
    // Throws when the package has fewer levels, so the tests check the size before they ask.
    return easy.LevelConfigs().at(index)->Id;
}

// Wins the level on screen and waits until its end screen is up; the screen, or null.
NonogramEndGame* Win(Engine::Runtime& runtime, Engine::UiSystem& ui, const std::string& levelId) {
    auto parts = WaitForLevel(runtime, levelId);
    EXPECT_TRUE(parts.screen && parts.screen->Board()) << levelId << " did not open";
    // The ASSERT macros work only in functions that return void. Here a failed check is therefore
    // recorded with EXPECT and passed on as null, which the callers stop at with ASSERT_TRUE.
    if (!parts.screen || !parts.screen->Board()) return nullptr;
    Solve(runtime, ui, parts);
    EXPECT_TRUE(parts.screen->LevelFinished()) << levelId << " was not won";
    auto* end = Engine::FindObjectOfType<NonogramEndGame>(true);
    Engine::Testing::StepFrames(runtime, 4 * 60);  // the sequence has played
    EXPECT_TRUE(end && end->HasStarted());
    // A result that is not null says the end screen exists, not that it started: a failed start is
    // recorded above, but the screen is still returned.
    return end;
}

// True means the click was sent, not that the next level opened; callers wait for or rule out that
// level themselves. An inactive button is recorded as a failure and clicked all the same.
bool PressNext(Engine::Runtime& runtime, Engine::UiSystem& ui) {
    auto* next = FindObject("NextButton");
    EXPECT_TRUE(next && next->activeInHierarchy());
    if (!next) return false;
    Click(runtime, ui, *next);
    return true;
}

// A single look at the present state, without waiting. It finds the scene anew, as the level may
// have changed since the last call, and a level that is already won does not count as being
// played.
bool Playing(const std::string& levelId) {
    const auto parts = Quintara::Nonogram::NonogramScene::Find();
    return parts.screen && parts.screen->Board() && parts.screen->Board()->LevelConfig() &&
           parts.screen->Board()->LevelConfig()->Id == levelId && !parts.screen->LevelFinished();
}

TEST(BootTest, TheEndScreenOffersVipEverySecondLevelAndShowsAReadyInterstitialBeforeItsFlow) {
    Engine::Testing::TempDir data, assets;
    AdWorld world;
    BootHarness::Boot(
        data.Path(), {.assets = AssetsWithGates(assets.Path(), false), .title = "gates"},
        [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            world.Enter();
            world.vip->vip = true;
            auto [classic, easy] = BootHarness::LoadClassicPackage(runtime, "Easy");
            // Levels 0 to 3 are won and level 4 is only opened, hence five.
            ASSERT_TRUE(easy && easy->LevelConfigs().size() >= 5);
            auto open = easy->GoToLevelScene(LevelOf(*easy, 0), classic);
            // Starting at 1, this win makes the count 2, where a player who is not VIP would get
            // the offer. Going straight on is then due to VIP and not to the count.
            NonogramEndGame::SetCompletedLevelsCountWithoutVipOffer(1);

            // VIP: straight through, whatever the count (now 2, a multiple).
            ASSERT_TRUE(Win(runtime, ui, LevelOf(*easy, 0)));
            EXPECT_EQ(NonogramEndGame::completedLevelsCountWithoutVipOffer(), 2);
            ASSERT_TRUE(PressNext(runtime, ui));
            ASSERT_TRUE(WaitForLevel(runtime, LevelOf(*easy, 1)).screen) << "a VIP goes straight on";
            EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded("PopupVipOfferFull"));
            EXPECT_EQ(NonogramEndGame::completedLevelsCountWithoutVipOffer(), 2) << "no offer, no new count";

            // Not VIP, below the multiple: straight through.
            world.vip->vip = false;
            // Back to 0, so the win makes it 1, which is no multiple of 2. The count is not set
            // again after this: the next win takes it from 1 to 2 and brings the offer.
            NonogramEndGame::SetCompletedLevelsCountWithoutVipOffer(0);
            ASSERT_TRUE(Win(runtime, ui, LevelOf(*easy, 1)));
            ASSERT_TRUE(PressNext(runtime, ui));
            ASSERT_TRUE(WaitForLevel(runtime, LevelOf(*easy, 2)).screen) << "below the multiple nothing is offered";
            EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded("PopupVipOfferFull"));
            EXPECT_EQ(NonogramEndGame::completedLevelsCountWithoutVipOffer(), 1);

            // At the multiple: the offer first, its count back at 0, then the flow once it closes.
            ASSERT_TRUE(Win(runtime, ui, LevelOf(*easy, 2)));
            ASSERT_TRUE(PressNext(runtime, ui));
            auto* offer = BootHarness::WaitForOpen<Quintara::Vip::VipOfferPopupGraphics>(runtime);
            ASSERT_TRUE(offer) << "the full VIP offer";
            EXPECT_EQ(NonogramEndGame::completedLevelsCountWithoutVipOffer(), 0);
            // The frames give a flow that did not wait the time to open the level; checked right
            // after the popup opened, the next line would prove little.
            Engine::Testing::StepFrames(runtime, 30);
            EXPECT_FALSE(Playing(LevelOf(*easy, 3))) << "the flow waits for the offer";
            offer->ClosePopup();
            ASSERT_TRUE(WaitForLevel(runtime, LevelOf(*easy, 3)).screen) << "the flow after the offer";

            // An interstitial ready: shown first, the flow on its dismissal.
            auto* end = Engine::FindObjectOfType<NonogramEndGame>(true);
            ASSERT_TRUE(end);
            end->SetupInterstitialAd();
            ASSERT_TRUE(end->InterstitialController());
            auto* interstitial = dynamic_cast<Ads::InterstitialAdController*>(end->InterstitialController().get());
            ASSERT_TRUE(interstitial);
            EXPECT_TRUE(interstitial->IsRequesting()) << "it asks for an ad";
            // The order matters: the controller has asked, the network now answers, and only then
            // is the ad available. It has to be ready before Next is pressed, or the flow would go
            // on without it.
            world.interstitials->Loaded(Ads::InterstitialAdController::AdUnitId);
            ASSERT_TRUE(end->InterstitialController()->IsAvailable());
            // The offer put the count back to 0, so this win makes it 1 and no VIP offer comes
            // between Next and the interstitial.
            ASSERT_TRUE(Win(runtime, ui, LevelOf(*easy, 3)));
            ASSERT_TRUE(PressNext(runtime, ui));
            // One show in total also proves that the three earlier presses showed none, although
            // interstitials were enabled from the start: no ad had been reported as loaded by
            // then.
            ASSERT_EQ(world.interstitials->shows.size(), 1u);
            EXPECT_EQ(world.interstitials->shows[0].gameLocation, "GameOver|InGame");
            Engine::Testing::StepFrames(runtime, 60);
            EXPECT_FALSE(Playing(LevelOf(*easy, 4))) << "the flow waits for the ad";
            world.interstitials->Dismissed(Ads::InterstitialAdController::AdUnitId);
            ASSERT_TRUE(WaitForLevel(runtime, LevelOf(*easy, 4)).screen) << "the flow on the ad's dismissal";
            // Still one: the dismissal led to the level and not to another ad.
            EXPECT_EQ(world.interstitials->shows.size(), 1u);
        });
}

TEST(BootTest, ALockedNextLevelOpensOnceItsAdWasWatchedAndANotReadyAdShowsTheToastAndAsksAgain) {
    Engine::Testing::TempDir data, assets;
    AdWorld world;
    std::string unlocked;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    Engine::Testing::TempDir pictures;
    const fs::path out = shots ? fs::path(shots) : pictures.Path();
    // Booted with the SDL renderer because this test takes pictures.
    BootHarness::Boot<Engine::SdlRenderer>(
        data.Path(), {.assets = AssetsWithGates(assets.Path(), true), .title = "adlock"},
        [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            world.Enter();
            auto [classic, easy] = BootHarness::LoadClassicPackage(runtime, "Easy");
            ASSERT_TRUE(easy && easy->LevelConfigs().size() >= 2);
            const std::string first = LevelOf(*easy, 0), second = LevelOf(*easy, 1);
            unlocked = second;
            auto open = easy->GoToLevelScene(first, classic);
            ASSERT_TRUE(WaitForLevel(runtime, first).screen);
            // The lock and its ad controller are checked while the level is still unplayed: the ad
            // is requested when the level opens, not when it is won.
            auto* end = Engine::FindObjectOfType<NonogramEndGame>(true);
            ASSERT_TRUE(end && end->mustWatchAdForNextLevel) << "the next classic level is locked behind an ad";
            ASSERT_TRUE(end->NextLevelAdController());
            auto* ad = dynamic_cast<Ads::RewardedAdController*>(end->NextLevelAdController().get());
            ASSERT_TRUE(ad);
            EXPECT_TRUE(ad->IsRequesting()) << "an ad is asked for at once";
            // The network answers that request: no ad.
            ASSERT_TRUE(runtime.RunUntil([&] { return !world.rewarded->loads.empty(); }, 600));
            world.rewarded->LoadFailed(Ads::RewardedAdController::AdUnitId);
            // Read after the failure, as the base for the comparison once Next has been pressed.
            const int asked = ad->RequestCount();
            EXPECT_TRUE(end->videoAdInactiveBadge->activeSelf());

            // Not ready: the toast, and a new request; the level stays.
            ASSERT_TRUE(Win(runtime, ui, first));
            ASSERT_TRUE(PressNext(runtime, ui));
            Engine::Testing::StepFrames(runtime, 10);
            ASSERT_TRUE(Ads::FeedbackAdNotReady::Instance());
            EXPECT_TRUE(Ads::FeedbackAdNotReady::Instance()->IsShowing()) << "the ad-not-ready toast";
            for (const auto& file : BootHarness::ShootInEachLanguage(runtime, ui, [&](const std::string& l) {
                     return out / ("end-screen-ad-not-ready-" + l + ".png");
                 }))
                EXPECT_TRUE(fs::exists(file));
            EXPECT_TRUE(ad->IsRequesting()) << "a new request under way";
            EXPECT_GE(ad->RequestCount(), asked);
            EXPECT_TRUE(world.rewarded->shows.empty());
            EXPECT_FALSE(Playing(second));

            // Ready: watched, then the level is bought and opened.
            world.rewarded->Loaded(Ads::RewardedAdController::AdUnitId);
            EXPECT_TRUE(end->videoAdActiveBadge->activeSelf());
            EXPECT_FALSE(end->videoAdInactiveBadge->activeSelf());
            // The same end screen is still up, so the same button now shows the ad that it could
            // not show before.
            ASSERT_TRUE(PressNext(runtime, ui));
            Engine::Testing::StepFrames(runtime, 10);
            ASSERT_EQ(world.rewarded->shows.size(), 1u);
            EXPECT_EQ(world.rewarded->shows[0].gameLocation, "GameOver~ProgressionLevel");
            // Reward first, then dismissal: the order in which a watched ad reports. The level is
            // awaited only after both.
            world.rewarded->Rewarded(Ads::RewardedAdController::AdUnitId);
            world.rewarded->Dismissed(Ads::RewardedAdController::AdUnitId);
            ASSERT_TRUE(WaitForLevel(runtime, second).screen) << "the watched ad opens the next level";

            // The reward video of a first completion: offered once an ad is ready, its coins paid when
            // watched, then the button and the controller are gone.
            auto* next = Engine::FindObjectOfType<NonogramEndGame>(true);
            // The new level has its own end screen. From here on `end` and `ad` belong to the
            // level that was left and are not used again.
            ASSERT_TRUE(next && next != end);
            next->SetupLevelRewardVideoAd();
            ASSERT_TRUE(next->LevelRewardAdController());
            ASSERT_TRUE(Win(runtime, ui, second));
            EXPECT_FALSE(next->videoAdButton->gameObject()->activeSelf()) << "no ad ready yet";
            world.rewarded->Loaded(Ads::RewardedAdController::AdUnitId);
            ASSERT_TRUE(next->videoAdButton->gameObject()->activeInHierarchy());
            // With a reward of 0 the balance check below would pass even if nothing was paid.
            ASSERT_GT(next->videoRewardValue, 0);
            for (const auto& file : BootHarness::ShootInEachLanguage(runtime, ui, [&](const std::string& l) {
                     return out / ("end-screen-reward-video-" + l + ".png");
                 }))
                EXPECT_TRUE(fs::exists(file));
            // Read after the win and just before the click, so coins that the win itself brought
            // are not taken for the video's.
            const int before = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
            // Counted relative to now, because the ad for the locked level is already in the list:
            // the count goes from 1 to 2.
            const size_t shown = world.rewarded->shows.size();
            Click(runtime, ui, *next->videoAdButton->gameObject());
            ASSERT_EQ(world.rewarded->shows.size(), shown + 1);
            EXPECT_EQ(world.rewarded->shows.back().gameLocation, "GameOver~SoftCurrency");
            world.rewarded->Rewarded(Ads::RewardedAdController::AdUnitId);
            world.rewarded->Dismissed(Ads::RewardedAdController::AdUnitId);
            Engine::Testing::StepFrames(runtime, 5);
            EXPECT_EQ(Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency(), before + next->videoRewardValue);
            // The video pays once per end screen: the flag is set, and with the button hidden and
            // the controller gone there is nothing left to press for a second reward.
            EXPECT_TRUE(next->watchedVideoAd);
            EXPECT_FALSE(next->videoAdButton->gameObject()->activeSelf());
            EXPECT_FALSE(next->LevelRewardAdController());
            Engine::Testing::StepFrames(runtime, 11 * 60);  // past the save delays
        });
    // Read from the database file after the boot has ended, so it shows that the purchase was
    // stored and not just held in memory. The query uses a fixed id and relies on levelId_7 being
    // Easy's second level.
    const auto row =
        QueryRow(data.Path() / "GamePersistence.db", "SELECT Bought FROM LevelProgressDao WHERE Id = 'levelId_7'");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0], "1") << "the level the ad unlocked is bought";
}

}  // namespace

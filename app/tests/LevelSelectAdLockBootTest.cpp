// End to end: a level tile locked behind a rewarded ad (no availability rule yields it in this
// edition, so the test sets the tile up that way), on the real boot with the scripted ad network.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "economy/ads/FeedbackAdNotReady.h"
#include "economy/ads/IRewardedAdController.h"
#include "economy/ads/RewardedAdController.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "platform/testsupport/ScriptedAdNetwork.h"
#include "screens/levelselect/LevelSelectButtonGraphics.h"
#include "screens/levelselect/LevelSelectGraphics.h"
#include "screens/levelselect/LevelSelectorGroup.h"
#include "startup/services/GameServices.h"

namespace {

using BootHarness::Click;
using Quintara::LevelSelect::LevelSelectButtonGraphics;
using Quintara::ServiceLocator::GameServices;
namespace Ads = Quintara::Economy::Ads;

// Waits up to 600 frames for a level-select screen that has rows, then returns its tiles row by
// row, so an index counts the tiles from the start of the package. The wait's own result is
// dropped: without a screen the list comes back empty, which is why the caller checks the size
// before it indexes.
std::vector<LevelSelectButtonGraphics*> Tiles(Engine::Runtime& runtime) {
    Quintara::LevelSelect::LevelSelectGraphics* screen = nullptr;
    runtime.RunUntil(
        [&] {
            // Looked up again on every pass, because the screen object appears only once its scene
            // is there; captured by reference, the last one found stays usable after the wait.
            screen = Engine::FindObjectOfType<Quintara::LevelSelect::LevelSelectGraphics>();
            return screen && !screen->Rows().empty() && !Engine::SceneManager::IsSceneLoaded("Nonogram");
        },
        600);
    std::vector<LevelSelectButtonGraphics*> tiles;
    if (!screen) return tiles;
    Engine::Testing::StepFrames(runtime, 2);
    for (const auto& row : screen->Rows())
        for (const auto& slot : row->levelSelectors)
            if (slot)
                if (auto* tile = slot->GetComponent<LevelSelectButtonGraphics>()) tiles.push_back(tile);
    return tiles;
}

TEST(BootTest, ATileLockedBehindAnAdShowsTheToastUntilAnAdIsReadyThenBuysAndOpensItsLevelOnceWatched) {
    Engine::Testing::TempDir data;
    // Filled during the play and needed after the boot has returned, for the database query at the
    // end.
    std::string lockedLevel;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    Engine::Testing::TempDir pictures;
    const std::filesystem::path out = shots ? std::filesystem::path(shots) : pictures.Path();
    BootHarness::Boot<Engine::SdlRenderer>(
        data.Path(), {.title = "tileadlock"}, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            // Requests collect in `loads` and `shows`, and the test gives each answer by hand. The
            // network is registered before the tile is set up for an ad, so that the requests of
            // the tile's controller arrive here.
            auto network = std::make_shared<Platform::Testing::ScriptedRewardedNetwork>();
            GameServices::RegisterService<Platform::Zandrel::IRewardedAdapter>(network);
            auto [classic, easy] = BootHarness::LoadClassicPackage(runtime, "Easy");
            ASSERT_TRUE(easy);
            classic->GoToLevelSelectScene(easy);
            auto tiles = Tiles(runtime);
            ASSERT_GE(tiles.size(), 3u);
            auto* tile = tiles[2];
            // The third tile of a fresh package starts out locked, so its opening later can only
            // come from the ad.
            ASSERT_EQ(tile->AvailabilityStatus(), Quintara::LevelSelect::LevelAvailability::Locked);
            lockedLevel = tile->LevelConfig()->Id;

            tile->SetupLockedByAd();
            ASSERT_TRUE(tile->RewardedAdController());
            EXPECT_FALSE(tile->availableVideoAdTag->activeSelf());
            EXPECT_TRUE(tile->unavailableVideoAdTag->activeSelf());
            // The tile hands out the interface; the concrete controller is needed to ask whether a
            // request is under way.
            auto* ad = dynamic_cast<Ads::RewardedAdController*>(tile->RewardedAdController().get());
            ASSERT_TRUE(ad);
            EXPECT_TRUE(ad->IsRequesting()) << "an ad is asked for at once";
            // The network answers that request: no ad.
            ASSERT_TRUE(runtime.RunUntil([&] { return !network->loads.empty(); }, 600));
            network->LoadFailed(Ads::RewardedAdController::AdUnitId);

            // Not ready: the toast and a new request, the level stays closed.
            Click(runtime, ui, *tile->selectLevelButton->gameObject());
            ASSERT_TRUE(Ads::FeedbackAdNotReady::Instance());
            EXPECT_TRUE(Ads::FeedbackAdNotReady::Instance()->IsShowing());
            for (const auto& file : BootHarness::ShootInEachLanguage(
                     runtime, ui, [&](const std::string& l) { return out / ("level-select-ad-lock-" + l + ".png"); }))
                EXPECT_TRUE(std::filesystem::exists(file));
            // The tap on the unready tile started this request, and the `Loaded` call below is the
            // answer to it.
            EXPECT_TRUE(ad->IsRequesting()) << "a new request under way";
            EXPECT_TRUE(network->shows.empty());

            // Ready: the tag turns, a tap shows the ad, the watched ad buys the level and opens it.
            network->Loaded(Ads::RewardedAdController::AdUnitId);
            EXPECT_TRUE(tile->availableVideoAdTag->activeSelf());
            EXPECT_FALSE(tile->unavailableVideoAdTag->activeSelf());
            Click(runtime, ui, *tile->selectLevelButton->gameObject());
            // Exactly one show: the earlier tap, made without an ad, must not have queued a second
            // one.
            ASSERT_EQ(network->shows.size(), 1u);
            EXPECT_EQ(network->shows[0].gameLocation, "LevelSelection~ProgressionLevel");
            // The reward comes before the dismissal, as when a player watches to the end and then
            // closes the ad.
            network->Rewarded(Ads::RewardedAdController::AdUnitId);
            network->Dismissed(Ads::RewardedAdController::AdUnitId);
            ASSERT_TRUE(BootHarness::WaitForLevel(runtime, lockedLevel).screen) << "the watched ad opens the level";
            // Another 660 frames (11 * 60) run before the boot ends, and only then is the database
            // file read.
            Engine::Testing::StepFrames(runtime, 11 * 60);
        });
    const auto row = BootHarness::QueryRow(data.Path() / "GamePersistence.db",
                                           "SELECT Bought FROM LevelProgressDao WHERE Id = '" + lockedLevel + "'");
    // One column is selected, so a row that was found gives one string.
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0], "1");
}

}  // namespace

// End to end: the classic map a returning player lands on: its package buttons, a tap that opens a
// level selection, the crown of a package just completed, and the daily VIP reward of its top bar.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/BackgroundPackageDownloader.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/LevelSelectSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/PackageUnlocked.h"
#include "content/config/PackageConfig.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/sql/IDatabase.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/map/ActivePackageMapButtonGraphics.h"
#include "screens/map/CompletedPackageMapButtonGraphics.h"
#include "screens/map/CrownHolderGraphics.h"
#include "screens/map/MapGraphics.h"
#include "screens/map/MapPackageCompletedTween.h"
#include "screens/map/MapScenes.h"
#include "screens/mapwidgets/VipDailyRewardGraphics.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/signals/ISignalDispatcher.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::BootRun;
using BootHarness::Click;
using BootHarness::FindObject;
using BootHarness::QueryRow;
using BootHarness::ShootInEachLanguage;
using BootHarness::Solve;
using BootHarness::WaitForLevel;
using BootHarness::WatchedBoot;

// The classic map on the boot harness: the map a returning player lands on, its buttons as the
// rows say, a tap on a package's button and the crown of a package just completed.
namespace map_e2e {

using namespace Quintara::Map;
using Quintara::Campaign::IClassicCampaignProgression;
using Quintara::ServiceLocator::GameServices;

PackageMapButtonGraphics* MapButton(const std::string& packageId) {
    auto* map = MapScenes::Find();
    if (!map) return nullptr;
    const auto& buttons = map->PackageGraphicsById();
    auto it = buttons.find(packageId);
    return it == buttons.end() ? nullptr : it->second.Get();
}

// A touch on the middle of the object, as the player's finger gives it.
void Tap(Engine::Runtime& runtime, Engine::UiSystem& ui, Engine::GameObject& object) {
    const auto& canvas = *Engine::Canvas::Of(object);
    const auto at = Engine::RectLayout::CanvasRectOf(object)->center();
    ui.Input().InjectPointerDown(canvas, at, 1);
    runtime.Step(Engine::Testing::kFrame);
    ui.Input().InjectPointerUp(canvas, at, 1);
    runtime.Step(Engine::Testing::kFrame);
}

// Each level as the level screen ends it: its row stored as completed, then told to the campaign.
void Complete(IClassicCampaignProgression& classic, Quintara::Persistence::IDatabase& database,
              const std::string& packageId, const std::vector<std::string>& levelIds) {
    for (const auto& id : levelIds) {
        Quintara::Persistence::LevelProgressDao::ForceCompletion(database, Quintara::Campaign::CampaignType::Classic,
                                                                 id);
        classic.MarkLevelAsCompleted(id, packageId);
    }
}

// Does what opens the map and plays frames until the new map is built.
MapGraphics* WaitForMap(Engine::Runtime& runtime, const std::function<void()>& open) {
    const auto* before = MapScenes::Find();
    open();
    Engine::Testing::RunUntilAnswered(
        runtime,
        [before] {
            const auto* map = MapScenes::Find();
            return map && map != before && map->IsBuilt() &&
                   !Quintara::Campaign::BackgroundPackageDownloader::IsDownloading();
        },
        1200, Engine::Testing::kFrame, std::chrono::microseconds(500));
    return MapScenes::Find();
}

// A first start, which ends in the tutorial package; the player finishes the package.
void FinishTheTutorialPackage(const fs::path& data) {
    WatchedBoot(data, [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        auto classic = GameServices::GetService<IClassicCampaignProgression>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        ASSERT_TRUE(classic && database);
        auto tutorial = classic->GetPackageResourcesProvider("First_Steps");
        ASSERT_TRUE(tutorial && tutorial->PackageConfig());
        Complete(*classic, *database, "First_Steps", tutorial->PackageConfig()->LevelIds);
        runtime.Step(Engine::Testing::kFrame);
    });
}

std::string Progress(const std::string& packageId) {
    auto* active = dynamic_cast<ActivePackageMapButtonGraphics*>(MapButton(packageId));
    return active && active->progressionText.Get() ? active->progressionText->text : "(no active button)";
}

PackageStatus StatusOf(const std::string& packageId) {
    auto* button = MapButton(packageId);
    return button ? button->packageStatus : PackageStatus::Locked;
}

// The crowns the top bar counts, as it reads.
std::string CrownCount() {
    auto* chip = FindObject("Crowns");
    auto* holder = chip ? chip->GetComponent<CrownHolderGraphics>() : nullptr;
    if (!holder || !holder->currentCrownsText.Get() || !holder->totalCrownsText.Get()) return "(no counter)";
    return holder->currentCrownsText->text + "/" + holder->totalCrownsText->text;
}

// The status of the button the player sees for the package: the shown one in its place on the path.
PackageStatus ShownStatusOf(const std::string& packageId) {
    auto* button = MapButton(packageId);
    auto* holder = button ? button->gameObject()->parent() : nullptr;
    if (!holder) return PackageStatus::Locked;
    for (const auto& child : holder->children()) {
        auto* shown = child->activeInHierarchy() ? child->GetComponent<PackageMapButtonGraphics>() : nullptr;
        if (shown && shown->packageResourcesProvider && shown->packageResourcesProvider->Id == packageId)
            return shown->packageStatus;
    }
    return PackageStatus::Locked;
}

bool WearsItsCrown(const std::string& packageId) {
    auto* completed = dynamic_cast<CompletedPackageMapButtonGraphics*>(MapButton(packageId));
    return completed && completed->CrownIconLocation.Get() && completed->CrownIconLocation->activeInHierarchy();
}

}  // namespace map_e2e

TEST(BootTest, TheReturningPlayersMapOpensEasyAndCrownsItWhenItsLastLevelIsWon) {
    using namespace map_e2e;
    Engine::Testing::TempDir data, pictures;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : pictures.Path();

    FinishTheTutorialPackage(data.Path());

    std::vector<std::string> unlocked;
    std::vector<std::string> shotsTaken;
    int mediumCount = 0;
    auto shoot = [&](Engine::Runtime& runtime, Engine::UiSystem& ui, const std::string& name) {
        for (const auto& file : ShootInEachLanguage(
                 runtime, ui, [&](const std::string& language) { return out / (name + "-" + language + ".png"); }))
            shotsTaken.push_back(file.string());
    };
    const BootRun run =
        WatchedBoot<Engine::SdlRenderer>(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            auto classic = GameServices::GetService<IClassicCampaignProgression>();
            auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
            auto loader = GameServices::GetService<Quintara::SceneManagement::ISceneLoader>();
            auto dispatcher = GameServices::GetService<Quintara::GameSignals::ISignalDispatcher>();
            ASSERT_TRUE(classic && database && loader && dispatcher);
            auto easy = classic->GetPackageResourcesProvider("Easy");
            ASSERT_TRUE(easy && easy->PackageConfig());
            const auto easyLevels = easy->PackageConfig()->LevelIds;
            ASSERT_GE(easyLevels.size(), 2u);

            // The tutorial package wears its crown, Easy is the active one with nothing done, the
            // rest of the path is locked, the extra package is open.
            EXPECT_TRUE(dynamic_cast<CompletedPackageMapButtonGraphics*>(MapButton("First_Steps")));
            EXPECT_EQ(StatusOf("Easy"), PackageStatus::Active);
            EXPECT_EQ(Progress("Easy"), "0/" + std::to_string(easyLevels.size()));
            for (const char* id : {"Medium", "Hard", "Master"}) EXPECT_EQ(StatusOf(id), PackageStatus::Locked) << id;
            EXPECT_EQ(StatusOf("Animals"), PackageStatus::Active);
            // Six packages: the start block, then blocks of two and one, the coming-soon block.
            EXPECT_GE(MapScenes::Find()->InstantiatedMapBlocks().size(), 5u);
            // No expert campaign to switch to, and a VIP player sees no VIP button.
            EXPECT_FALSE(FindObject("ExpertCampaign"));
            EXPECT_FALSE(FindObject("Vip"));
            EXPECT_TRUE(FindObject("Shop"));
            EXPECT_TRUE(FindObject("VipDailyReward"));
            shoot(runtime, ui, "map-fresh");

            // A tap on Easy opens its level selection.
            auto* easyButton = MapButton("Easy");
            ASSERT_TRUE(easyButton);
            Tap(runtime, ui, *easyButton->gameObject());
            EXPECT_TRUE(easyButton->processingClick);
            ASSERT_TRUE(runtime.RunUntil([] { return Engine::SceneManager::IsSceneLoaded("LevelSelect"); }, 240));
            auto request = loader->GetSceneArguments<Quintara::Campaign::LevelSelectSceneArguments>(
                Quintara::Campaign::LevelSelectSceneArguments::BundleName,
                Quintara::Campaign::LevelSelectSceneArguments::SceneName);
            ASSERT_TRUE(request && request->PackageResourcesProvider) << "no level-select request";
            EXPECT_EQ(request->PackageResourcesProvider->Id, "Easy");
            EXPECT_EQ(request->CampaignProgression, std::static_pointer_cast<Quintara::Campaign::ICampaignProgression>(
                                                        std::shared_ptr<IClassicCampaignProgression>(classic)));

            // Rows for all but the last Easy level; then the player wins the last one and the end
            // screen's Next leads to the map with the package just completed.
            for (std::size_t i = 0; i + 1 < easyLevels.size(); ++i)
                Quintara::Persistence::LevelProgressDao::ForceCompletion(
                    *database, Quintara::Campaign::CampaignType::Classic, easyLevels[i]);
            classic->RefreshCurrentProgression();
            const auto subscription = dispatcher->AddScopedListener<Quintara::Campaign::PackageUnlocked>(
                [&](const Quintara::Campaign::PackageUnlocked* signal) { unlocked.push_back(signal->PackageId); });
            auto loadPack = easy->LoadPack();
            ASSERT_TRUE(runtime.RunUntil([&] { return loadPack.IsCompleted(); }, 240));
            auto open = easy->GoToLevelScene(easyLevels.back(), classic);
            auto parts = WaitForLevel(runtime, easyLevels.back());
            ASSERT_TRUE(parts.screen && parts.screen->Board()) << "the last Easy level did not open";
            Solve(runtime, ui, parts);
            ASSERT_TRUE(parts.screen->LevelFinished()) << "the level was not won";
            EXPECT_TRUE(classic->IsPackageCompleted("Easy"));
            Engine::Testing::StepFrames(runtime, 6 * 60);  // the end screen plays to its buttons
            auto* next = FindObject("NextButton");
            ASSERT_TRUE(next);
            auto* map = WaitForMap(runtime, [&] { Click(runtime, ui, *next); });
            ASSERT_TRUE(map && map->IsBuilt());
            EXPECT_TRUE(map->HasUnlockedPackage());

            // The landing flow flies Easy's crown to the counter, to the crown's own sound; until
            // it lands the map still shows the result before the win: one crown fewer, Medium
            // locked and Easy's crown off its button once it has left.
            auto* tween = map->packageCompletedTween.Get();
            ASSERT_TRUE(tween);
            EXPECT_TRUE(tween->IsRunning());
            auto* sound = tween->audioSource.Get();
            ASSERT_TRUE(sound && sound->clip());
            EXPECT_EQ(sound->clip()->name(), "snd_map_crown");
            ASSERT_TRUE(sound->outputAudioMixerGroup());
            EXPECT_EQ(sound->outputAudioMixerGroup()->name(), "SFX");  // as the sound config routes it
            EXPECT_EQ(CrownCount(), "1/6");
            EXPECT_EQ(ShownStatusOf("Medium"), PackageStatus::Locked);
            Engine::Testing::RunUntilAnswered(
                runtime, [&] { return tween->CrownIcon->gameObject()->activeSelf(); }, 300);
            Engine::Testing::StepFrames(runtime, 20);
            EXPECT_EQ(CrownCount(), "1/6");
            EXPECT_EQ(ShownStatusOf("Medium"), PackageStatus::Locked);
            EXPECT_FALSE(WearsItsCrown("Easy"));
            shoot(runtime, ui, "map-crown-flight");
            Engine::Testing::RunUntilAnswered(
                runtime, [&] { return !tween->IsRunning(); }, 600);
            EXPECT_FALSE(tween->IsRunning());
            EXPECT_FALSE(tween->CrownIcon->gameObject()->activeSelf());
            EXPECT_EQ(CrownCount(), "2/6");
            EXPECT_EQ(ShownStatusOf("Medium"), PackageStatus::Active);
            EXPECT_TRUE(WearsItsCrown("Easy"));
            EXPECT_EQ(StatusOf("Easy"), PackageStatus::Completed);
            EXPECT_EQ(StatusOf("Medium"), PackageStatus::Active);
            EXPECT_EQ(StatusOf("Hard"), PackageStatus::Locked);
            auto medium = classic->GetPackageResourcesProvider("Medium");
            ASSERT_TRUE(medium && medium->PackageConfig());
            EXPECT_EQ(Progress("Medium"), "0/" + std::to_string(medium->PackageConfig()->LevelIds.size()));
            shoot(runtime, ui, "map-after-crown");

            // Three Medium levels won before the player leaves.
            const auto& mediumLevels = medium->PackageConfig()->LevelIds;
            Complete(*classic, *database, "Medium",
                     std::vector<std::string>{mediumLevels[0], mediumLevels[1], mediumLevels[2]});
            mediumCount = static_cast<int>(mediumLevels.size());
        });
    ASSERT_EQ(run.firstScene, "MapClassic");
    EXPECT_EQ(unlocked, std::vector<std::string>{"Easy"});
    EXPECT_EQ(QueryRow(data.Path() / "GamePersistence.db", "SELECT Completed FROM PackProgressDao WHERE Id = 'Easy'"),
              std::vector<std::string>{"1"});

    // The next start lands mid-way through Medium, with no crown to fly.
    const BootRun third =
        WatchedBoot<Engine::SdlRenderer>(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            auto* map = MapScenes::Find();
            ASSERT_TRUE(map);
            EXPECT_FALSE(map->HasUnlockedPackage());
            EXPECT_FALSE(map->packageCompletedTween->IsRunning());
            EXPECT_EQ(Progress("Medium"), "3/" + std::to_string(mediumCount));
            EXPECT_EQ(StatusOf("Easy"), PackageStatus::Completed);
            shoot(runtime, ui, "map-mid-campaign");
        });
    ASSERT_EQ(third.firstScene, "MapClassic");
    EXPECT_EQ(shotsTaken.size(), 8u);
}

// A level won shows on the map the player goes back to in the same run: the map had shown the
// package's count before the level, and the count it shows after has the win in it.
TEST(BootTest, ALevelWonCountsOnTheMapThePlayerReturnsTo) {
    using namespace map_e2e;
    Engine::Testing::TempDir data;
    FinishTheTutorialPackage(data.Path());
    std::string before, after, crownsBefore, crownsAfter;
    std::size_t total = 0;
    const BootRun run = WatchedBoot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto classic = GameServices::GetService<IClassicCampaignProgression>();
        ASSERT_TRUE(classic);
        auto easy = classic->GetPackageResourcesProvider("Easy");
        ASSERT_TRUE(easy && easy->PackageConfig());
        const auto levels = easy->PackageConfig()->LevelIds;
        ASSERT_GE(levels.size(), 2u);
        total = levels.size();
        before = Progress("Easy");
        crownsBefore = CrownCount();

        auto loadPack = easy->LoadPack();
        ASSERT_TRUE(runtime.RunUntil([&] { return loadPack.IsCompleted(); }, 240));
        auto open = easy->GoToLevelScene(levels.front(), classic);
        auto parts = WaitForLevel(runtime, levels.front());
        ASSERT_TRUE(parts.screen && parts.screen->Board()) << "the first Easy level did not open";
        Solve(runtime, ui, parts);
        ASSERT_TRUE(parts.screen->LevelFinished()) << "the level was not won";
        Engine::Testing::StepFrames(runtime, 6 * 60);  // the end screen plays to its buttons
        auto* levelSelect = FindObject("LevelSelectButton");
        ASSERT_TRUE(levelSelect);
        Click(runtime, ui, *levelSelect);
        ASSERT_TRUE(runtime.RunUntil([] { return Engine::SceneManager::IsSceneLoaded("LevelSelect"); }, 600));
        auto* map = WaitForMap(runtime, [&] { ui.Input().InjectBackKey(); });
        ASSERT_TRUE(map && map->IsBuilt()) << "the back key did not lead to the map";
        after = Progress("Easy");
        crownsAfter = CrownCount();
    });
    ASSERT_EQ(run.firstScene, "MapClassic");
    EXPECT_EQ(before, "0/" + std::to_string(total));
    EXPECT_EQ(after, "1/" + std::to_string(total));
    // A level is no package: the crowns stay.
    EXPECT_EQ(crownsBefore, "1/6");
    EXPECT_EQ(crownsAfter, "1/6");
}

TEST(BootTest, TheMapsDailyVipButtonGivesTheDaysCoinsOnceAndThenCountsDown) {
    using namespace map_e2e;
    using Quintara::Economy::SoftCurrencyLib;
    Engine::Testing::TempDir data, pictures;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : pictures.Path();

    FinishTheTutorialPackage(data.Path());

    int before = -1, afterGrant = -1, afterSecond = -1, amount = 0;
    const BootRun run = WatchedBoot<Engine::SdlRenderer>(data.Path(), [&](Engine::Runtime& runtime,
                                                                          Engine::UiSystem& ui) {
        auto vip = GameServices::GetService<Quintara::Economy::Vip::IVipService>();
        ASSERT_TRUE(vip && vip->IsVip());
        amount = vip->GetDailyRewardAmount();
        ASSERT_GT(amount, 0);
        auto* button = FindObject("VipDailyReward");
        ASSERT_TRUE(button) << "the top bar has the daily reward button";
        Engine::Testing::StepFrames(runtime, 2);
        EXPECT_TRUE(vip->IsDailyRewardAvailable());
        EXPECT_FALSE(FindObject("Timer")) << "no countdown while the reward waits";
        before = SoftCurrencyLib::GetCurrentSoftCurrency();

        const auto popupOpen = [] {
            return Engine::SceneManager::IsSceneLoaded(Quintara::Constants::SceneNames::PopupVipEarnedCoins);
        };
        Tap(runtime, ui, *button);
        EXPECT_FALSE(vip->IsDailyRewardAvailable());
        ASSERT_TRUE(runtime.RunUntil(popupOpen, 600)) << "the daily reward popup opens after the coins fly";
        afterGrant = SoftCurrencyLib::GetCurrentSoftCurrency();
        Engine::Testing::StepFrames(runtime, 90);  // the next countdown tick
        auto* timer = FindObject("Timer");
        ASSERT_TRUE(timer) << "the countdown shows once the reward is taken";
        const auto* label = timer->GetComponentInChildren<Engine::Text>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text,
                  Quintara::MapWidgets::VipDailyRewardGraphics::FormatRemaining(vip->GetRemainingTimeForDailyReward()));

        // Shots of the map behind the popup's close, with the countdown on the button.
        Engine::SceneManager::UnloadSceneAsync(Quintara::Constants::SceneNames::PopupVipEarnedCoins);
        Engine::Testing::StepFrames(runtime, 30);
        ShootInEachLanguage(
            runtime, ui, [&](const std::string& language) { return out / ("map-vip-countdown-" + language + ".png"); });

        // A second press the same day explains the wait and gives nothing.
        Tap(runtime, ui, *button);
        Engine::Testing::StepFrames(runtime, 120);
        afterSecond = SoftCurrencyLib::GetCurrentSoftCurrency();
        EXPECT_TRUE(FindObject("Timer"));
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the store's 10-second save delay
    });
    ASSERT_EQ(run.firstScene, "MapClassic");
    EXPECT_EQ(afterGrant, before + amount);
    EXPECT_EQ(afterSecond, afterGrant);
    const auto saved =
        QueryRow(data.Path() / "KVDatabase.db", "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(saved[0].find("\"kCreditSoftCurrency\":" + std::to_string(before + amount)), std::string::npos)
        << saved[0];
}

}  // namespace

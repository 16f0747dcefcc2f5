// End to end: the seasonal campaign's carousel map on the real boot.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/BootScene.h"
#include "app/tests/BootHarness.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/special/ISpecialCampaignProgression.h"
#include "content/config/PackageConfig.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "engine/testsupport/TestResets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/KVInitialization.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/sql/IDatabase.h"
#include "presentation/ostrellocalization/Localization.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/special/MapSpecialAccessButton.h"
#include "screens/special/MapSpecialLoaderGraphics.h"
#include "screens/special/SpecialCampaignBlockPackage.h"
#include "startup/boot/GameInitialization.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::Middle;
using BootHarness::Play;
using BootHarness::QueryRow;
using BootHarness::WaitForCarouselMap;
using Quintara::Campaign::ISpecialCampaignProgression;
using Quintara::ServiceLocator::GameServices;
using Quintara::Special::MapSpecialLoaderGraphics;
using Quintara::Special::SpecialCampaignBlockPackage;

// Boots the real game to its first scene (the tutorial's first level for a new player) and plays there.
template <class Renderer = Engine::NullRenderer>
void Boot(const fs::path& dataDir, const Play& play, const fs::path& builtContent = QUINTARA_BUILT_CONTENT_DIR) {
    // Only the content folder and the window title are set; the other boot options keep the
    // harness's defaults. The folder is a parameter so that a test can start the game on a changed
    // copy of the built content.
    BootHarness::Boot<Renderer>(dataDir, {.builtContent = builtContent, .title = "carousel"}, play);
}

// Leaves for the classic map and comes back, as a player who looks elsewhere first.
MapSpecialLoaderGraphics* Revisit(Engine::Runtime& runtime, ISpecialCampaignProgression& seasonal) {
    auto loader = GameServices::GetService<Quintara::SceneManagement::ISceneLoader>();
    loader->LoadScene(Quintara::Constants::AssetBundleNames::MapClassic, Quintara::Constants::SceneNames::MapClassic);
    // The old map has to be gone before the seasonal scene is asked for again, or the wait at the
    // end could find the loader being left and answer that one. Pointers into the earlier map must
    // not be used after this.
    runtime.RunUntil([] { return !Engine::FindObjectOfType<MapSpecialLoaderGraphics>(); }, 120);
    seasonal.GoToCampaignScene(nullptr);
    return WaitForCarouselMap(runtime);
}

// A drag of the mouse from `from` by `by` canvas units, in steps of `step` frames.
void Drag(Engine::Runtime& runtime, Engine::UiSystem& ui, const Engine::Canvas& canvas, Engine::Vector2 from, float by,
          int steps, const std::function<void()>& midway = nullptr) {
    // One pointer id serves the whole gesture, so the moves and the release belong to the press
    // that began it.
    const auto id = Engine::InputSystem::kMousePointerId;
    ui.Input().InjectPointerMove(canvas, from, id);
    ui.Input().InjectPointerDown(canvas, from, id);
    // The press gets a frame of its own, so that the UI sees the pointer down at the start point
    // before it travels.
    runtime.Step(Engine::Testing::kFrame);
    for (int i = 1; i <= steps; ++i) {
        // Each position is worked out from the start, not added to the last one, so rounding does
        // not pile up. With `by` -480 and 12 steps the pointer moves 40 units a frame, and at i =
        // 12 it stands at from.x - 480.
        ui.Input().InjectPointerMove(canvas, {from.x + by * static_cast<float>(i) / static_cast<float>(steps), from.y},
                                     id);
        runtime.Step(Engine::Testing::kFrame);
        // Runs after the frame of the middle step, with the pointer still down: for 12 steps that
        // is step 6, halfway along. A drag of one step has no middle (1 / 2 is 0) and never calls
        // it.
        if (i == steps / 2 && midway) midway();
    }
    // The release is at the last move's position, so it adds no travel; the frame after it hands
    // it to the UI.
    ui.Input().InjectPointerUp(canvas, {from.x + by, from.y}, id);
    runtime.Step(Engine::Testing::kFrame);
}

// Winter's first four levels stored as won, and its last one played to its end on the level
// screen; answers the last level's id.
std::string FinishWinter(Engine::Runtime& runtime, ISpecialCampaignProgression& seasonal,
                         Quintara::Persistence::IDatabase& database) {
    auto winter = seasonal.GetPackageResourcesProvider("Winter");
    EXPECT_TRUE(winter && winter->PackageConfig());
    // gtest's ASSERT macros work only in functions returning void, so each failure here is
    // recorded with EXPECT and followed by a plain return. The empty id tells the caller to stop.
    if (!winter || !winter->PackageConfig()) return {};
    const auto levels = winter->PackageConfig()->LevelIds;
    // The bound leaves out the last id: of five, indexes 0 to 3 are written straight to the
    // database and index 4 is left to be played, so that the package is finished by the game's own
    // code.
    for (size_t i = 0; i + 1 < levels.size(); ++i) {
        auto row = winter->GetLevelProgressWithDefault(levels[i]);
        row.Completed = true;
        EXPECT_TRUE(database.InsertData(row));
    }
    auto load = winter->LoadPack();
    runtime.RunUntil([&] { return load.IsCompleted(); }, 600);
    auto campaign = GameServices::GetService<ISpecialCampaignProgression>();
    auto open = winter->GoToLevelScene(levels.back(), campaign);
    // The pointers are tested from the outside in because the screen, its board and the level's
    // config may not exist yet while the scene builds. The id check keeps another level's board
    // from counting, and the running timer shows that play has begun.
    const bool playing = runtime.RunUntil(
        [&] {
            const auto scene = Quintara::Nonogram::NonogramScene::Find();
            return scene.screen && scene.screen->Board() && scene.screen->Board()->LevelConfig() &&
                   scene.screen->Board()->LevelConfig()->Id == levels.back() && scene.screen->Board()->IsTimerRunning();
        },
        900);
    EXPECT_TRUE(playing) << "Winter's last level did not open";
    // Without a playing level there may be no screen, and the next line uses it unchecked.
    if (!playing) return {};
    Quintara::Nonogram::NonogramScene::Find().screen->ForceComplete(false);
    EXPECT_TRUE(runtime.RunUntil([] { return Engine::FindObjectOfType<Quintara::Nonogram::NonogramEndGame>(); }, 300))
        << "no end screen";
    return levels.back();
}

}  // namespace

// The access button opens the carousel: one card for each of Winter and Seaside, the first
// selected. A drag of more than half a card to the left snaps to the next card, and the cards
// refuse taps while it lasts. Winning Winter's last level and coming back to the map plays the
// chest and pays its reward (100, with the VIP bonus 50: every player is VIP) once; the next visit
// shows it paid and pays nothing. The reward row and the coins are read from the databases after.
TEST(SeasonalMapBootTest, TheCarouselSnapsToTheNextCardAndAFinishedPackagePaysItsChestOnce) {
    Engine::Testing::TempDir data;
    // Values are gathered while the game runs and compared after it has shut down. An ASSERT
    // inside the lambda leaves only the lambda, so the expectations below still run; starting
    // values such as 0 cards or selection -1 differ from what they ask for.
    int cards = 0, selectedAfterDrag = -1, coinsBeforeMap = -1, coinsAfterChest = -1, coinsAfterRevisit = -1;
    float offsetAfterDrag = -1;
    bool refusedTapsWhileDragged = false, tappableAfter = false, chestPlayed = false, chestShownPaid = false,
         revisitPlaysNothing = false, winterSelectedForReward = false;
    std::string finishedLevel;
    Boot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto seasonal = GameServices::GetService<ISpecialCampaignProgression>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        ASSERT_TRUE(seasonal && database) << "the seasonal campaign is not registered";

        // The access button, as a screen would place it.
        auto* canvasObject = Engine::FindObjectOfType<Engine::Canvas>();
        ASSERT_TRUE(canvasObject);
        auto* access = Engine::GameObject::Create("SeasonalAccess", canvasObject->gameObject());
        access->AddComponent<Engine::Image>();
        access->AddComponent<Engine::Button>();
        access->rectTransform.sizeDelta = {200, 200};
        auto* button = access->AddComponent<Quintara::Special::MapSpecialAccessButton>();
        // Called directly instead of tapped, so the button's place and size on the canvas play no
        // part in the result.
        button->GoToSpecialCampaign();
        auto* map = WaitForCarouselMap(runtime);
        ASSERT_TRUE(map) << "the access button did not open the seasonal map";
        cards = map->Scroller()->BlockCount();
        ASSERT_EQ(cards, 2);

        auto* strip = map->scrollerContainer.Get();
        const auto* canvas = Engine::Canvas::Of(*strip);
        ASSERT_TRUE(canvas);
        auto* first = map->EachPackageBlock().front();
        Drag(runtime, ui, *canvas, Middle(*first->gameObject()), -480, 12,
             [&] { refusedTapsWhileDragged = !first->IsInteractable(); });
        // The strip goes on moving to its card after the release; selection and offset are read
        // once it has had 60 frames to settle.
        Engine::Testing::StepFrames(runtime, 60);
        selectedAfterDrag = map->Scroller()->CurrentSelection();
        offsetAfterDrag = map->Scroller()->Control().Offset;
        tappableAfter = first->IsInteractable();

        // This leaves the map for the level scene, so `map`, `first`, `strip` and `canvas` from
        // the first visit are finished with; `map` is fetched anew below.
        finishedLevel = FinishWinter(runtime, *seasonal, *database);
        ASSERT_FALSE(finishedLevel.empty());
        // Read after the win but before the map opens, so coins credited by then belong to the
        // starting sum and are not taken for the chest's.
        coinsBeforeMap = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        seasonal->GoToCampaignScene(nullptr);
        map = WaitForCarouselMap(runtime);
        ASSERT_TRUE(map);
        chestPlayed = runtime.RunUntil([&] { return map->IsPlayingReward(); }, 60);
        winterSelectedForReward = map->Scroller()->CurrentSelection() == 0;
        // This also holds at once if the chest never started, which is why `chestPlayed` is
        // recorded separately before it.
        ASSERT_TRUE(runtime.RunUntil([&] { return !map->IsPlayingReward(); }, 600));
        coinsAfterChest = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        auto* winterCard = map->EachPackageBlock().front();
        // Paid means three things together: the animator's claimed flag is set, the claimed note
        // is visible and the reward group is hidden. A missing animator or note counts as not
        // paid.
        chestShownPaid = winterCard->ChestRewardAnimator &&
                         winterCard->ChestRewardAnimator->GetBool(SpecialCampaignBlockPackage::CLAIMED_REWARD_BOOL) &&
                         winterCard->claimedNote && winterCard->claimedNote->activeSelf() &&
                         !winterCard->RewardGroup->activeSelf();

        map = Revisit(runtime, *seasonal);
        ASSERT_TRUE(map);
        // Here running into the limit is the good outcome: the animation must fail to start
        // through all 60 frames, the same span in which the first visit had to start it.
        revisitPlaysNothing = !runtime.RunUntil([&] { return map->IsPlayingReward(); }, 60);
        coinsAfterRevisit = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the credit store's save delay
    });
    EXPECT_EQ(cards, 2);
    EXPECT_TRUE(refusedTapsWhileDragged) << "a card took taps while the strip was dragged";
    EXPECT_TRUE(tappableAfter);
    EXPECT_EQ(selectedAfterDrag, 1);
    // The offset is counted in cards like the selection, so 1.0 is the second card exactly
    // centred; a strip stopped between cards, at 0.6 say, fails.
    EXPECT_NEAR(offsetAfterDrag, 1.0f, 0.01f);
    EXPECT_TRUE(chestPlayed) << "no chest animation after the package was finished";
    EXPECT_TRUE(winterSelectedForReward);
    EXPECT_EQ(coinsAfterChest, coinsBeforeMap + 150);
    EXPECT_TRUE(chestShownPaid);
    EXPECT_TRUE(revisitPlaysNothing);
    EXPECT_EQ(coinsAfterRevisit, coinsAfterChest);

    const fs::path game = data.Path() / "GamePersistence.db";
    EXPECT_EQ(QueryRow(game, "SELECT Claimed FROM PackageRewardDao WHERE PackageId = 'Winter'"),
              (std::vector<std::string>{"1"}));
    // Seaside must have a row that says 0: finishing Winter must not claim its neighbour's reward.
    EXPECT_EQ(QueryRow(game, "SELECT Claimed FROM PackageRewardDao WHERE PackageId = 'Seaside'"),
              (std::vector<std::string>{"0"}));
    // The last level's row is the one the test did not write itself, so a 1 here comes from the
    // game's own saving.
    EXPECT_EQ(QueryRow(game, "SELECT Completed FROM LevelProgressDao WHERE Id = '" + finishedLevel + "'"),
              (std::vector<std::string>{"1"}));
    const auto credits =
        QueryRow(data.Path() / "KVDatabase.db", "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'");
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_NE(credits[0].find("\"kCreditSoftCurrency\":" + std::to_string(coinsAfterChest)), std::string::npos)
        << credits[0];
}

namespace {

using BootHarness::Shoot;

}  // namespace

// The carousel at its start and on its second card after a drag, and Winter's chest while it
// opens, while its coins fly and once paid, in English and German. The pictures go to QUINTARA_SCREENSHOT_DIR
// when that is set, else to a temporary folder.
TEST(SeasonalMapBootTest, TheCarouselAndTheChestAreDrawnInEnglishAndGerman) {
    using OstrelLocalization::UI::Localization;
    Engine::Testing::TempDir data, temp;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : temp.Path();
    std::vector<std::string> names;
    // Pictures need a renderer that really draws, unlike the null renderer the other tests in this
    // suite use by default.
    Boot<Engine::SdlRenderer>(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto seasonal = GameServices::GetService<ISpecialCampaignProgression>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        ASSERT_TRUE(seasonal && database);
        auto shoot = [&](const std::string& name, int frames = 3) {
            const std::string file = "SeasonalMap_" + name + ".png";
            Shoot(runtime, out / file, frames);
            names.push_back(file);
        };
        for (const char* language : {"en", "de"}) {
            // Set before the map is opened, so each round builds the carousel afresh in its own
            // language.
            Localization::SetCurrentLanguage(language);
            seasonal->GoToCampaignScene(nullptr);
            auto* map = WaitForCarouselMap(runtime);
            ASSERT_TRUE(map);
            shoot(std::string("start_") + language);
            const auto* canvas = Engine::Canvas::Of(*map->scrollerContainer.Get());
            auto* first = map->EachPackageBlock().front();
            Drag(runtime, ui, *canvas, Middle(*first->gameObject()), -480, 12);
            Engine::Testing::StepFrames(runtime, 60);
            shoot(std::string("second_") + language);
            auto loader = GameServices::GetService<Quintara::SceneManagement::ISceneLoader>();
            loader->LoadScene(Quintara::Constants::AssetBundleNames::MapClassic,
                              Quintara::Constants::SceneNames::MapClassic);
            runtime.RunUntil([] { return !Engine::FindObjectOfType<MapSpecialLoaderGraphics>(); }, 120);
        }
        Localization::SetCurrentLanguage("en");
        ASSERT_FALSE(FinishWinter(runtime, *seasonal, *database).empty());
        seasonal->GoToCampaignScene(nullptr);
        auto* map = WaitForCarouselMap(runtime);
        ASSERT_TRUE(map);
        ASSERT_TRUE(
            runtime.RunUntil([&] { return map->playableDirector && map->playableDirector->time() > 0.7; }, 240));
        shoot("chest_opening_en", 0);
        Localization::SetCurrentLanguage("de");
        // One frame lets the labels take up German while the chest has barely moved on from the
        // English picture.
        shoot("chest_opening_de", 1);
        ASSERT_TRUE(
            runtime.RunUntil([&] { return map->playableDirector && map->playableDirector->time() > 1.4; }, 240));
        shoot("chest_coins_de", 0);
        ASSERT_TRUE(runtime.RunUntil([&] { return !map->IsPlayingReward(); }, 600));
        shoot("chest_paid_de");
        Localization::SetCurrentLanguage("en");
        shoot("chest_paid_en");
    });
    // Two pictures in each of two languages make 4, then two of the chest opening, one of the
    // coins and two of it paid: 9.
    EXPECT_EQ(names.size(), 9u);
    // The size floor catches empty or cut-off files, and `file_size` throws if a picture was not
    // written at all.
    for (const auto& name : names) EXPECT_GT(fs::file_size(out / name), 1000u) << name;
}

// Without the seasonal campaign's bundles its start fails; the game starts all the same, with the
// classic campaign registered and the seasonal one left out.
TEST(SeasonalMapBootTest, ASeasonalCampaignThatCannotStartLeavesTheClassicOneRegistered) {
    Engine::Testing::TempDir data, content;
    // The bundles are taken out of a copy, so the built content that the other tests boot from
    // stays whole.
    fs::copy(fs::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles", content.Path() / "bundles", fs::copy_options::recursive);
    // `remove` answers false when there was nothing to delete, so a renamed bundle stops the test
    // here instead of letting it boot with the campaign intact.
    ASSERT_TRUE(fs::remove(content.Path() / "bundles" / "campaign-special"));
    ASSERT_TRUE(fs::remove(content.Path() / "bundles" / "campaign-special-fallback"));
    // Both start at the opposite of what is expected, so a boot that never reaches the lambda
    // fails both checks.
    bool classic = false, seasonal = true;
    // Has to exist before the boot, because the error is logged during the start-up itself.
    Engine::Testing::LogCapture log;
    Boot(
        data.Path(),
        [&](Engine::Runtime&, Engine::UiSystem&) {
            classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>() != nullptr;
            seasonal = GameServices::GetService<ISpecialCampaignProgression>() != nullptr;
        },
        content.Path());
    EXPECT_TRUE(classic);
    EXPECT_FALSE(seasonal);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[ContentStartup] The seasonal campaign did not start"));
}

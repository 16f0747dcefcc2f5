// End to end: the popups over a level in play: the pause of the back key, the defeat of a level
// with lives and its restart, and the paged how-to with a powerup's explanation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/UiSystem.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramCell.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "presentation/views/LoadingLocker.h"
#include "puzzle/lives/NonogramHealthController.h"
#include "puzzle/powerups/PowerupConfig.h"
#include "puzzle/scene/NonogramCellGraphics.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/tutorial/PowerupInfoGraphics.h"
#include "screens/tutorial/TutorialPageGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace {

using BootHarness::Click;
using BootHarness::FindObject;
using BootHarness::MouseDrag;
using BootHarness::QueryRow;
using BootHarness::WaitForOpen;
using BootHarness::WaitForPlay;
using BootHarness::WaitForPlayWithoutTutorial;
using BootHarness::WatchedBoot;

// Plays real levels through injected keys, drags and clicks, and checks what the popups opened
// over them do to the level beneath. Scenes load and unload over several frames, so each step
// waits for a scene to appear or vanish before the next input. The first test pauses and resumes
// one level, then goes by way of the map to a level with lives, loses it and restarts it. The
// second turns the how-to's pages and opens a powerup's explanation, then reads the stored seen
// marks from the database once the boot is over.
TEST(BootTest, TheBackKeyPausesAndResumesAndThreeWrongEntriesWithLivesEndInADefeatWhoseRestartIsClean) {
    Engine::Testing::TempDir data;
    WatchedBoot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        // These parts belong to the level scene now loaded and must be fetched again after the
        // scene changes below.
        auto parts = WaitForPlayWithoutTutorial(runtime, ui);
        ASSERT_TRUE(parts.screen && parts.screen->Board());
        // Checked first, so that a build without the popup fails here and not as a wait that runs
        // out.
        ASSERT_TRUE(Engine::SceneManager::HasScene(Quintara::Constants::AssetBundleNames::PopupPause,
                                                   Quintara::Constants::SceneNames::PopupPause));
        // The back key opens the pause popup over the level and, pressed again, closes it.
        ui.Input().InjectBackKey();
        EXPECT_TRUE(runtime.RunUntil([] { return Engine::SceneManager::IsSceneLoaded("PopupPause"); }, 120));
        EXPECT_FALSE(parts.screen->Board()->IsTimerRunning()) << "the level's clock stops while paused";
        // Lets the popup settle before the second press, which would otherwise come while it is
        // still opening.
        Engine::Testing::StepFrames(runtime, 60);
        ui.Input().InjectBackKey();
        EXPECT_TRUE(runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupPause"); }, 240));
        // The clock may start a little after the popup's scene has gone, so it is waited for and
        // not read at once.
        EXPECT_TRUE(runtime.RunUntil([&] { return parts.screen->Board()->IsTimerRunning(); }, 60));

        // An Easy level (a package with lives), opened by its package as the level select does.
        auto classic =
            Quintara::ServiceLocator::GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
        ASSERT_TRUE(classic);
        auto easy = classic->GetPackageResourcesProvider("Easy");
        ASSERT_TRUE(easy);
        auto loader = Quintara::ServiceLocator::GameServices::GetService<Quintara::SceneManagement::ISceneLoader>();
        ASSERT_TRUE(loader);
        // The player leaves for the map and picks the level there.
        loader->LoadScene(Quintara::Constants::AssetBundleNames::MapClassic,
                          Quintara::Constants::SceneNames::MapClassic, Engine::LoadSceneMode::Single, nullptr);
        // Both conditions count: while the old level is still loaded, the wait for play further
        // down could find it and return its parts.
        ASSERT_TRUE(runtime.RunUntil(
            [] {
                return Engine::SceneManager::IsSceneLoaded("MapClassic") &&
                       !Engine::SceneManager::IsSceneLoaded("Nonogram");
            },
            240));
        // The package's level configurations are read just below, so its loading has to be
        // finished first.
        auto loadPack = easy->LoadPack();
        ASSERT_TRUE(runtime.RunUntil([&] { return loadPack.IsCompleted(); }, 240));
        ASSERT_FALSE(easy->LevelConfigs().empty());
        // The returned operation is kept but not waited on; WaitForPlay decides when the level is
        // ready.
        auto open = easy->GoToLevelScene(easy->LevelConfigs().front()->Id, classic);
        // Replaces the parts of the first level, whose scene is unloaded by now.
        parts = WaitForPlay(runtime);
        ASSERT_TRUE(parts.screen && parts.screen->HealthController());
        // Without active lives the wrong entries below would not lead to a defeat.
        ASSERT_TRUE(parts.screen->HealthController()->IsActive());
        const auto& level = *parts.screen->Board()->LevelConfig();
        // Pins the level, so that a change in the package's order shows up here and not as an odd
        // failure later.
        ASSERT_EQ(level.Id, "levelId_6");
        int wrong = 0;
        // Walks the cells row by row and fills those the solution leaves empty, each a wrong
        // entry. Both loop conditions test the count, so the walk stops right after the third,
        // even in the middle of a row.
        for (int y = 0; y < level.Height() && wrong < 3; ++y)
            for (int x = 0; x < level.Width() && wrong < 3; ++x)
                if (!level.Solution.Get(x, y)) {
                    // A drag that starts and ends on the same cell enters that one cell.
                    MouseDrag(runtime, ui, parts, {x, y}, {x, y});
                    ++wrong;
                }
        ASSERT_TRUE(runtime.RunUntil([] { return Engine::SceneManager::IsSceneLoaded("PopupDefeatCondition"); }, 240))
            << "no defeat popup after three wrong entries";
        Engine::Testing::StepFrames(runtime, 60);  // the popup's opening
        auto* restart = FindObject("RestartButton");
        ASSERT_TRUE(restart);
        Click(runtime, ui, *restart);
        EXPECT_TRUE(runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupDefeatCondition"); }, 240));
        Engine::Testing::StepFrames(runtime, 5);
        // The same screen is read as before the defeat: the restart resets the level in place and
        // loads no new scene.
        const auto& health = parts.screen->HealthController()->HealthState();
        // Compared with the level's own maximum, so the check does not depend on a fixed number of
        // lives.
        EXPECT_EQ(health.GetHealth(), health.MaxHealth());
        // The board's data is checked here and the drawn cells below. A restart that cleared just
        // one of them would leave the wrong entries either stored or still visible.
        EXPECT_TRUE(parts.screen->Board()->IsBlank());
        for (int y = 0; y < level.Height(); ++y)
            for (int x = 0; x < level.Width(); ++x)
                EXPECT_EQ(parts.board->Cell(x, y)->visualState(), Quintara::Nonogram::NonogramCellState::Blank);
    });
}

// The level screen's how-to-play button opens the classic campaign's paged how-to; touches on its
// arrows and on the page turn the pages, and its leave button closes it. A powerup's explanation,
// opened as the powerup selector does, leaves its seen mark in the game database. While the
// loading locker is shown, the button takes no touch.
TEST(BootTest, TheHowToPlayButtonOpensThePagedHowToWhosePagesTurnByTouchesUntilItCloses) {
    using Quintara::Tutorial::TutorialPageGraphics;
    Engine::Testing::TempDir data;
    // Filled during the boot and compared as a whole afterwards, so a failure shows the full path
    // through the pages.
    std::vector<int> pagesShown;
    int dots = 0;
    WatchedBoot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        const auto parts = WaitForPlayWithoutTutorial(runtime, ui);
        ASSERT_TRUE(parts.screen && parts.screen->Board());
        auto* help = FindObject("HelpButton");
        ASSERT_TRUE(help);
        // The purchase cover, made at start-up and kept across the loads since, takes the touch.
        auto* locker = Quintara::UI::LoadingLocker::Instance();
        ASSERT_TRUE(locker);
        // Objects in this scene survive a single-mode load, which is why the cover made at
        // start-up is still there in the level.
        EXPECT_EQ(locker->gameObject()->scene(), Engine::SceneManager::GetDontDestroyOnLoadScene());
        Quintara::UI::LoadingLocker::Show(true, 20);
        Click(runtime, ui, *help);
        // Leaves time for a popup that opens late to show itself before its absence is checked.
        Engine::Testing::StepFrames(runtime, 30);
        EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded("PopupPagedTutorial")) << "the cover took the touch";
        Quintara::UI::LoadingLocker::Hide();
        // The same button is clicked again without the cover. That it opens the popup now proves
        // the first click was stopped by the cover and not by a dead button.
        Click(runtime, ui, *help);
        ASSERT_TRUE(runtime.RunUntil([] { return Engine::SceneManager::IsSceneLoaded("PopupPagedTutorial"); }, 120));
        auto* popup = WaitForOpen<TutorialPageGraphics>(runtime);
        ASSERT_TRUE(popup);
        dots = static_cast<int>(popup->dotInstances.size());
        // Gives the index of the first active page, or -1 when none is active, which would then
        // stand out in the recorded list.
        auto shown = [&] {
            for (size_t i = 0; i < popup->pages.size(); ++i)
                if (popup->pages[i]->activeInHierarchy()) return static_cast<int>(i);
            return -1;
        };
        pagesShown.push_back(shown());
        // From page 0 the right arrow leads to 1, a touch on the page to 2, the right arrow to 3
        // and then round to 0, and the left arrow back round to 3. Both ends are crossed, one in
        // each direction.
        for (auto* target :
             {popup->buttonRight->gameObject(), popup->backgroundTouchButton->gameObject(),
              popup->buttonRight->gameObject(), popup->buttonRight->gameObject(), popup->buttonLeft->gameObject()}) {
            Click(runtime, ui, *target);
            pagesShown.push_back(shown());
        }
        Click(runtime, ui, *popup->buttonLeave->gameObject());
        EXPECT_TRUE(runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupPagedTutorial"); }, 120));
        // The level goes on under it.
        EXPECT_TRUE(runtime.RunUntil([&] { return parts.screen->Board()->IsTimerRunning(); }, 120));

        Quintara::Tutorial::PowerupInfoGraphics::OpenPopup(Quintara::Nonogram::PowerupType::ErrorScan);
        auto* info = WaitForOpen<Quintara::Tutorial::PowerupInfoGraphics>(runtime);
        ASSERT_TRUE(info);
        auto* leave = info->gameObject()->FindChild("Panel")->FindChild("LeaveButton");
        ASSERT_TRUE(leave);
        Click(runtime, ui, *leave);
        EXPECT_TRUE(
            runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupPowerupErrorScan"); }, 120));
    });
    EXPECT_EQ(dots, 4);
    EXPECT_EQ(pagesShown, (std::vector<int>{0, 1, 2, 3, 0, 3})) << "right, tap, right, right (wraps), left";
    // Id 3 is the row of the powerup whose explanation was opened. It is read from the file after
    // the boot has ended, so the mark must have been stored.
    EXPECT_EQ(QueryRow(data.Path() / "GamePersistence.db", "SELECT TutorialSeen FROM PowerupDao WHERE Id = 3"),
              (std::vector<std::string>{"1"}));
    // The condition on the mark is part of the query, so the check holds whether powerup 2 has no
    // row or an unseen one.
    EXPECT_TRUE(QueryRow(data.Path() / "GamePersistence.db",
                         "SELECT TutorialSeen FROM PowerupDao WHERE Id = 2 AND TutorialSeen = 1")
                    .empty());
}

}  // namespace

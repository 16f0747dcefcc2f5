// End to end: the real start-up of a new player and of a returning one: the bootstrap scene, the
// order the framework and the game start in, the first level and its tutorial package, and the
// classic map of the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/BootScene.h"
#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/NonogramSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/PackageUnlocked.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/UiSystem.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramCell.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/sql/IDatabase.h"
#include "puzzle/scene/NonogramCellGraphics.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/signals/ISignalDispatcher.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::BootRun;
using BootHarness::MouseDrag;
using BootHarness::Positions;
using BootHarness::QueryRow;
using BootHarness::RowRuns;
using BootHarness::WaitForPlayWithoutTutorial;
using BootHarness::WatchedBoot;

// Both starts run on the one temporary folder, which lives until the end of the test, so the
// second start finds the database the first one wrote. The first boot is judged by its console,
// scene arguments and services, the second by its first scene, console and texts.
TEST(BootTest, ANewPlayerReachesTheTutorialLevelAndTheNextStartTheClassicMap) {
    Engine::Testing::TempDir data;

    // Filled inside the boot but checked after it, so they are held here as shared pointers. An
    // ASSERT in the callback leaves only the callback, not the test, which is why both are tested
    // for null again below before they are used.
    std::shared_ptr<Quintara::Campaign::NonogramSceneArguments> arguments;
    std::shared_ptr<Quintara::Economy::Vip::IVipService> vip;
    const BootRun first = WatchedBoot(data.Path(), [&](Engine::Runtime&, Engine::UiSystem&) {
        auto loader = Quintara::ServiceLocator::GameServices::GetService<Quintara::SceneManagement::ISceneLoader>();
        ASSERT_TRUE(loader);
        // The arguments are looked up by bundle and scene name, the same pair the console writes
        // as nonogram/Nonogram.
        arguments = loader->GetSceneArguments<Quintara::Campaign::NonogramSceneArguments>("nonogram", "Nonogram");
        vip = Quintara::ServiceLocator::GameServices::GetService<Quintara::Economy::Vip::IVipService>();
    });
    // Every player is VIP, with the shipped daily VIP amount to collect.
    ASSERT_TRUE(vip);
    EXPECT_TRUE(vip->IsVip());
    EXPECT_EQ(vip->GetDailyRewardAmount(), 100);
    EXPECT_TRUE(vip->IsDailyRewardAvailable());
    ASSERT_EQ(first.firstScene, "Nonogram");
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "GamePersistence.db"));
    // The scene was opened by the tutorial package of the classic campaign, at its first level.
    ASSERT_TRUE(arguments && arguments->PackageResourcesProvider && arguments->CampaignProgression);
    EXPECT_EQ(arguments->PackageResourcesProvider->Id, "First_Steps");
    // A fatal check, because the next line dereferences the pointer.
    ASSERT_TRUE(arguments->PackageResourcesProvider->CurrentLevelConfig);
    const auto& firstLevel = *arguments->PackageResourcesProvider->CurrentLevelConfig;
    EXPECT_EQ(firstLevel.Id, "levelId_1");
    EXPECT_EQ(firstLevel.Width(), 5);
    EXPECT_EQ(firstLevel.Height(), 5);
    EXPECT_EQ(arguments->CampaignProgression->Type(), Quintara::Campaign::CampaignType::Classic);
    // The framework's modules, the real ones of the game's folders where they exist, start one
    // after the other in the fixed order, the shop's after them; then the game's start-up loads
    // the texts (as its scene opens) and says which first scene it chose and why.
    const std::vector<std::string> order = {
        "[SceneManager] Loaded scene \"Boot\"",
        "Module initialized: DLCManager",
        "Module initialized: PrivacyPolicy",
        "Module initialized: KVRemoteConfig",
        "Module initialized: Session",
        "Module initialized: AudioAnalyticsHandler",
        "Module initialized: KVAuth",
        "Module initialized: KVSaveArchive",
        "Module initialized: KVLocalSave",
        "Module initialized: KVAudio",
        "Module initialized: KVRealWorldClocks",
        "Module initialized: KVSocial",
        "Module initialized: KVLogin",
        "Module initialized: Rating",
        "Module initialized: CreditManager",
        "[KVApp] initialization time",
        "[Localization] Loaded General from default-localization: ",
        "[SceneManager] Loaded scene \"GameInitialization\"",
        "[ContentStartup] The campaign \"classic\" is loaded from its bundle with 5 packages on its path and 1 extra",
        "[GameInitialization] First play: no onboarding row was found",
        "First scene: the first level of First_Steps (nonogram/Nonogram), because this start-up created the first-play",
        "[ContentStartup] Opening levelId_1 (5x5) of First_Steps in the puzzle scene",
        "[SceneManager] Loaded scene \"Nonogram\"",
    };
    // One position in the console for each entry of the list, at the same index, so that
    // neighbours can be compared.
    const auto positions = Positions(first.console, order);
    for (size_t i = 0; i < order.size(); ++i) {
        // A negative position means the line was not found. The first check is needed beside the
        // order check: a line that follows a missing one would pass the order check against the
        // negative number, so each entry must be found in its own right.
        EXPECT_GE(positions[i], 0) << order[i];
        if (i > 0) {
            EXPECT_GT(positions[i], positions[i - 1]) << order[i] << " after " << order[i - 1];
        }
    }
    for (const auto& line : first.console) {
        // Covers every text table loaded during the start, not only General. The colon and space
        // belong to the pattern: ": 10 keys" contains "0 keys" but not ": 0 keys", so only a truly
        // empty table fails.
        if (line.find("[Localization] Loaded") != std::string::npos) {
            EXPECT_EQ(line.find(": 0 keys"), std::string::npos) << line;
        }
    }

    // The same data folder now holds the first-play row.
    const BootRun second = WatchedBoot(data.Path());
    ASSERT_EQ(second.firstScene, "MapClassic");
    const auto again =
        Positions(second.console, {"Module initialized: Rating",
                                   "[GameInitialization] Returning player: the first-play onboarding row exists",
                                   "First scene: the classic map (map-classic/MapClassic)"});
    // The first line must be found; the strict order of the next two then proves that they were
    // found as well, since each has to lie above a position of zero or more.
    EXPECT_GE(again[0], 0);
    EXPECT_GT(again[1], again[0]);
    EXPECT_GT(again[2], again[1]);
    // The search compares whole strings, so a longer text that merely contains the word does not
    // count.
    EXPECT_NE(std::find(second.texts.begin(), second.texts.end(), "Easy"), second.texts.end())
        << "the map names its packages";
}

// The bundle is taken out of a private copy of the content, so the build's own folder stays
// complete for the other tests. The boot is then pointed at that copy, and must still reach the
// same first level.
TEST(BootTest, WithoutTheClassicCampaignBundleTheStartUpUsesItsShippedFallback) {
    Engine::Testing::TempDir data, content;
    // The build's content, less the campaign bundle "classic".
    fs::copy(fs::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles", content.Path() / "bundles", fs::copy_options::recursive);
    // remove returns false when there was nothing to delete. The assertion therefore also stops
    // the test if the bundle is not at this path, where the boot would otherwise run with nothing
    // taken away.
    ASSERT_TRUE(fs::remove(content.Path() / "bundles" / "classic"));
    std::string levelId;
    const BootRun run = WatchedBoot(
        data.Path(),
        [&](Engine::Runtime&, Engine::UiSystem&) {
            auto loader = Quintara::ServiceLocator::GameServices::GetService<Quintara::SceneManagement::ISceneLoader>();
            ASSERT_TRUE(loader);
            auto args = loader->GetSceneArguments<Quintara::Campaign::NonogramSceneArguments>("nonogram", "Nonogram");
            ASSERT_TRUE(args && args->PackageResourcesProvider && args->PackageResourcesProvider->CurrentLevelConfig);
            // Copied into a string of the test, so the check after the boot needs none of the
            // game's objects. It stays empty if an assertion above ends the callback early.
            levelId = args->PackageResourcesProvider->CurrentLevelConfig->Id;
        },
        {.builtContent = content.Path(), .arrived = BootHarness::FirstSceneArrived});
    EXPECT_EQ(run.firstScene, "Nonogram");
    EXPECT_EQ(levelId, "levelId_1");
    const auto positions = Positions(
        run.console, {"Using fallback config for classic campaign",
                      "[ContentStartup] The campaign \"classic\" is loaded from its fallback bundle with 5 packages"});
    // The fallback has to be announced before the campaign is reported as loaded; being greater
    // than a position of zero or more also proves that the second line exists.
    EXPECT_GE(positions[0], 0);
    EXPECT_GT(positions[1], positions[0]);
}

// Drives the campaign services directly instead of playing: each level of the package is completed
// in the database and reported to the progression, while a listener records the unlock signals. A
// second start on the same folder then shows what was kept.
TEST(BootTest, CompletingTheTutorialPackageUnlocksEasyOnTheClassicPathAndTheNextStartKeepsIt) {
    using Quintara::Campaign::IClassicCampaignProgression;
    using Quintara::Campaign::PackageUnlocked;
    using Quintara::ServiceLocator::GameServices;
    Engine::Testing::TempDir data;
    // One entry for each signal received, so the list tells both which package was named and how
    // often.
    std::vector<std::string> unlocked;
    std::string lastUnlocked;
    WatchedBoot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        auto classic = GameServices::GetService<IClassicCampaignProgression>();
        auto dispatcher = GameServices::GetService<Quintara::GameSignals::ISignalDispatcher>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        ASSERT_TRUE(classic && dispatcher && database);
        auto tutorial = classic->GetPackageResourcesProvider("First_Steps");
        ASSERT_TRUE(tutorial);
        auto load = tutorial->LoadPack();
        // The load is finished over frames of the runtime, so it is stepped here, for at most 240
        // frames. The level list is read only after that.
        ASSERT_TRUE(runtime.RunUntil([&] { return load.IsCompleted(); }, 240));
        ASSERT_EQ(tutorial->LevelConfigs().size(), 5u);
        ASSERT_EQ(classic->GetLastUnlockedPackageResourcesProvider()->Id, "First_Steps");
        EXPECT_FALSE(classic->IsPackageUnlocked("Easy"));
        // The result is kept in a named local so that it lives through the loop below. The handler
        // writes to a list declared outside the callback, which outlives it.
        const auto subscription = dispatcher->AddScopedListener<PackageUnlocked>(
            [&](const PackageUnlocked* signal) { unlocked.push_back(signal->PackageId); });
        // Each level as the level screen ends it: stored as completed, then told to the campaign.
        for (const auto& level : tutorial->LevelConfigs()) {
            // Checked before each completion: with five levels, the pass for the fifth proves that
            // the first four sent no signal, so only the last one can unlock the next package.
            EXPECT_TRUE(unlocked.empty()) << "unlocked before " << level->Id;
            Quintara::Persistence::LevelProgressDao::ForceCompletion(
                *database, Quintara::Campaign::CampaignType::Classic, level->Id);
            classic->MarkLevelAsCompleted(level->Id, "First_Steps");
        }
        EXPECT_TRUE(classic->IsPackageUnlocked("Easy"));
        lastUnlocked = classic->GetLastUnlockedPackageResourcesProvider()->Id;
    });
    // The completed package moved the unlock index on, once.
    EXPECT_EQ(unlocked, std::vector<std::string>{"First_Steps"});
    // The signal names the package that was completed, First_Steps, while the progression now
    // answers with the one that was opened, Easy. The two values are meant to differ.
    EXPECT_EQ(lastUnlocked, "Easy");
    EXPECT_EQ(
        QueryRow(data.Path() / "GamePersistence.db", "SELECT Completed FROM PackProgressDao WHERE Id = 'First_Steps'"),
        std::vector<std::string>{"1"});

    // The next start counts it again from the database.
    std::string afterRestart;
    // The test hands this start nothing but the data folder, so the answer has to come from what
    // was saved.
    WatchedBoot(data.Path(), [&](Engine::Runtime&, Engine::UiSystem&) {
        auto classic = GameServices::GetService<IClassicCampaignProgression>();
        ASSERT_TRUE(classic);
        afterRestart = classic->GetLastUnlockedPackageResourcesProvider()->Id;
    });
    EXPECT_EQ(afterRestart, "Easy");
}

TEST(BootTest, ANewPlayerSolvesTheFirstLevelWithMouseDragsAndTheNextStartOpensTheMap) {
    Engine::Testing::TempDir data;
    // Kept outside the callback to show afterwards that the play was reached: an assertion that
    // fails before the assignment leaves it null.
    std::shared_ptr<Quintara::Nonogram::NonogramBoard> board;
    const BootRun first = WatchedBoot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        const auto parts = WaitForPlayWithoutTutorial(runtime, ui);
        ASSERT_TRUE(parts.board && parts.screen && parts.screen->Board()) << "the level screen never began the play";
        board = parts.screen->Board();
        const auto& level = *board->LevelConfig();
        ASSERT_EQ(level.Id, "levelId_1");
        ASSERT_EQ(parts.board->Cell(0, 0)->visualState(), Quintara::Nonogram::NonogramCellState::Blank);

        // Each run of a row is one drag of the mouse from its first cell to its last.
        for (const auto& [y, x0, x1] : RowRuns(level)) MouseDrag(runtime, ui, parts, {x0, y}, {x1, y});
        // A few frames pass after the last drag, so that what the level does on its frame updates
        // is done before the checks.
        Engine::Testing::StepFrames(runtime, 5);

        EXPECT_TRUE(board->HasWon());
        EXPECT_TRUE(parts.screen->LevelFinished());
        for (int x = 0; x < level.Width(); ++x)
            for (int y = 0; y < level.Height(); ++y) {
                EXPECT_TRUE(parts.board->Cell(x, y)->LockedInput) << x << "," << y;
                // Compares two booleans, so it fails for a missed cell as well as for one painted
                // by mistake. A cell outside the picture may be blank or crossed; both count as
                // not painted.
                EXPECT_EQ(board->Cell(x, y).State() == Quintara::Nonogram::NonogramCellState::Painted,
                          level.Solution.Get(x, y))
                    << x << "," << y;
            }
        // The locked grid takes no more presses.
        MouseDrag(runtime, ui, parts, {4, 0}, {4, 1});
        // Column 4 of row 0 is not part of the picture, so no earlier drag painted it; it can only
        // change if this last press gets through.
        EXPECT_EQ(parts.board->Cell(4, 0)->visualState(), Quintara::Nonogram::NonogramCellState::Blank);
    });
    ASSERT_EQ(first.firstScene, "Nonogram");
    ASSERT_TRUE(board);
    // The progress row says the level was completed.
    const auto progress = QueryRow(data.Path() / "GamePersistence.db",
                                   "SELECT Completed, AttemptCount FROM LevelProgressDao WHERE Id = 'levelId_1'");
    // The size is checked before the row is indexed: a missing row would not give the two columns.
    ASSERT_EQ(progress.size(), 2u) << "no progress row for levelId_1";
    EXPECT_EQ(progress[0], "1");

    const BootRun second = WatchedBoot(data.Path());
    EXPECT_EQ(second.firstScene, "MapClassic");
}

// Ends the boot at the bootstrap scene instead of the first game scene by passing its own arrival
// condition, then checks the texts and draw commands of that moment.
TEST(BootTest, TheBootstrapSceneShowsTheNameAndTheVersionWhileTheFrameworkStarts) {
    Engine::Testing::TempDir data;
    // The frames played before the bootstrap scene was there.
    int framesBefore = 0;
    std::vector<Engine::NullRenderer::Command> commands;
    const BootRun run =
        WatchedBoot(data.Path(),
                    [&](Engine::Runtime&, Engine::UiSystem&) {
                        // The cast to a reference throws if the boot uses another renderer, so a
                        // wrong setup cannot pass as an empty list. The commands are stored
                        // outside for the checks after the boot.
                        commands = dynamic_cast<Engine::NullRenderer&>(*BootHarness::currentRenderer).Commands();
                    },
                    {.arrived = [&] {
                        // The scene is tested before the counter moves, so a scene that is there
                        // at the first call gives a count of zero.
                        if (Engine::SceneManager::IsSceneLoaded(Quintara::BootScene::kSceneName)) return true;
                        ++framesBefore;
                        return false;
                    }});
    ASSERT_LE(framesBefore, 10) << "the bootstrap scene did not open within ten frames";
    // Comparing the whole list fixes the order and also rules out any further text on the screen.
    EXPECT_EQ(run.texts, (std::vector<std::string>{"Quintara", "Version 1.2.3"}));
    // The title sits in the upper half of the screen, the version below it.
    ASSERT_GE(commands.size(), 3u);
    // Command 1 is the title and command 2 the version, hence the three commands required above.
    // The title is measured at its centre: a rectangle at y 300 with height 100 has it at 350,
    // which passes. Since y grows downwards, the version's larger y puts it below.
    EXPECT_LT(commands[1].rect.y + commands[1].rect.height / 2, 480);
    EXPECT_GT(commands[2].rect.y, commands[1].rect.y);
}

}  // namespace

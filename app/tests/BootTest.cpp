#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "app/BootScene.h"
#include "app/tests/BootHarness.h"
#include "campaigns/BackgroundPackageDownloader.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/LevelSelectSceneArguments.h"
#include "campaigns/MapSceneArguments.h"
#include "campaigns/NonogramSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/PackageUnlocked.h"
#include "content/bundles/BundleResources.h"
#include "content/config/PackageConfig.h"
#include "content/testsupport/DLCTestSupport.h"
#include "economy/CreditsReasons.h"
#include "economy/KVShop.h"
#include "economy/NonogramRewardLib.h"
#include "economy/SoftCurrencyLib.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/shop/ShopProductIds.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/HostileFiles.h"
#include "engine/testsupport/TempDir.h"
#include "engine/testsupport/TestResets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/KVApp.h"
#include "framework/app/KVInitialization.h"
#include "framework/net/WebRequests.h"
#include "framework/util/TextFormat.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/files/DataFolderLock.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/sql/IDatabase.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/CurrencyToTarget.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "presentation/localization/Localization.h"
#include "presentation/views/LoadingLocker.h"
#include "puzzle/board/NonogramBoard.h"
#include "puzzle/board/NonogramCell.h"
#include "puzzle/endscreen/EndGameLevelResultsInfoGraphics.h"
#include "puzzle/endscreen/EndGameTopHudInfoGraphics.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "puzzle/levels/BaseLevelConfig.h"
#include "puzzle/lives/NonogramHealthController.h"
#include "puzzle/powerups/PowerupConfig.h"
#include "puzzle/powerups/PowerupSelectorView.h"
#include "puzzle/scene/NonogramBoardView.h"
#include "puzzle/scene/NonogramCellView.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/map/ActivePackageMapButtonGraphics.h"
#include "screens/map/CompletedPackageMapButtonGraphics.h"
#include "screens/map/MapGraphics.h"
#include "screens/map/MapPackageCompletedTween.h"
#include "screens/map/MapScenes.h"
#include "screens/mapwidgets/VipDailyRewardGraphics.h"
#include "screens/paged/PowerupInfoGraphics.h"
#include "screens/paged/TutorialPageGraphics.h"
#include "screens/shop/ShopPopupGraphics.h"
#include "startup/boot/GameInitialization.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/signals/ISignalDispatcher.h"
#include "tools/backendstandin/BackendStandIn.h"
#include "tutorial/first/FirstLevelTutorial.h"

extern "C" char** environ;

namespace {

namespace fs = std::filesystem;

// What one run of the game showed: the scene it ended on, the console in order and the texts
// of its last frame.
struct BootRun {
    std::string firstScene;
    std::vector<std::string> console;
    std::vector<std::string> texts;
};

void ResetProcessState() {
    // Every layer's process-wide state, as between two tests (the framework database's instance
    // among it), then what the boot wires beyond that.
    Engine::Testing::TestResets::RunAll();
    KVKit::KVInitialization::SetGameHooks(nullptr, nullptr);
    Quintara::Initialization::GameInitialization::SetServiceCreators({});
    Quintara::Initialization::GameInitialization::SetLocalizationLoader(nullptr);
    Quintara::Initialization::GameInitialization::SetContentSteps(nullptr);
}

// The game's options as main() sets them in the build tree, over the given data folder.
Engine::ApplicationOptions GameOptions(const std::filesystem::path& dataDir,
                                       const std::filesystem::path& builtContentDir = QUINTARA_BUILT_CONTENT_DIR) {
    return {.dataDir = dataDir,
            .packagedDataDir = std::filesystem::path(QUINTARA_TEST_ASSETS),
            .version = std::string("1.2.3"),
            .builtContentDir = builtContentDir,
            .generatedAudioDir = std::filesystem::path(QUINTARA_GENERATED_AUDIO_DIR)};
}

// What a test does in the first scene before the run ends: the frame loop and the UI of the run.
using Play = std::function<void(Engine::Runtime&, Engine::UiSystem&)>;

// Boots the real game off screen on the manual clock, from the bootstrap scene to its first
// scene, over the given data folder and built content, and plays there when asked; everything of
// the run is gone when it returns.
// With `onScreen` the run draws with SDL's software renderer off screen (for pictures) and hands
// it out; otherwise it records its drawing.
BootRun Boot(const std::filesystem::path& dataDir, const Play& play = nullptr,
             const std::filesystem::path& builtContentDir = QUINTARA_BUILT_CONTENT_DIR,
             Engine::SdlRenderer** onScreen = nullptr) {
    ResetProcessState();
    Engine::Application::Configure(GameOptions(dataDir, builtContentDir));
    Quintara::Persistence::PersistentDataFolder::Set({});
    Engine::Resources::SetRoot({});
    BootRun run;
    Engine::Debug::SetEcho(false);
    const int token =
        Engine::Debug::AddListener([&](Engine::LogType, const std::string& text) { run.console.push_back(text); });
    {
        Engine::Runtime runtime;
        std::unique_ptr<Engine::NullRenderer> recorder;
        std::unique_ptr<Engine::SdlRenderer> screen;
        Engine::IRenderer* renderer = nullptr;
        if (onScreen) {
            screen = std::make_unique<Engine::SdlRenderer>(Engine::SdlRendererOptions{"boot", 540, 960, true});
            *onScreen = screen.get();
            renderer = screen.get();
        } else {
            recorder = std::make_unique<Engine::NullRenderer>(540, 960);
            renderer = recorder.get();
        }
        Engine::UiSystem ui{*renderer};
        ui.Attach(runtime);
        Quintara::BootScene::Register("1.2.3");
        Engine::SceneManager::LoadSceneAsync(Quintara::BootScene::kBundleName, Quintara::BootScene::kSceneName);
        // Bundle files are read on a worker thread: each frame also leaves it some wall-clock time.
        const bool arrived = Engine::Testing::RunUntilAnswered(
            runtime,
            [] {
                // The map has arrived once it is built and the package loads it started have ended.
                const auto* map = Quintara::Map::MapScenes::Find();
                return !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition") &&
                       (Engine::SceneManager::IsSceneLoaded("Nonogram") ||
                        (Engine::SceneManager::IsSceneLoaded("MapClassic") && map && map->IsBuilt() &&
                         !Quintara::Campaign::BackgroundPackageDownloader::IsDownloading()));
            },
            3000, Engine::Testing::kFrame, std::chrono::microseconds(500));
        if (arrived) {
            run.firstScene = Engine::SceneManager::IsSceneLoaded("Nonogram") ? "Nonogram" : "MapClassic";
            runtime.Step(1.0 / 60.0);
            if (recorder)
                for (const auto& c : recorder->Commands())
                    if (c.kind == Engine::NullRenderer::Command::Kind::Text) run.texts.push_back(c.text);
            if (play) play(runtime, ui);
        }
        Quintara::ServiceLocator::GameServices::Clear();  // the game database closes with its run
    }
    Engine::Debug::RemoveListener(token);
    Engine::Debug::SetEcho(true);
    ResetProcessState();
    Engine::Resources::SetRoot({});
    return run;
}

// The positions of the lines containing each part, in order; -1 for a missing one.
std::vector<long> Positions(const std::vector<std::string>& console, const std::vector<std::string>& parts) {
    std::vector<long> positions;
    for (const auto& part : parts) {
        auto it = std::find_if(console.begin(), console.end(),
                               [&](const std::string& line) { return line.find(part) != std::string::npos; });
        positions.push_back(it == console.end() ? -1 : static_cast<long>(it - console.begin()));
    }
    return positions;
}

TEST(BootTest, ANewPlayerReachesTheTutorialLevelAndTheNextStartTheClassicMap) {
    Engine::Testing::TempDir data;

    std::shared_ptr<Quintara::Campaign::NonogramSceneArguments> arguments;
    std::shared_ptr<Quintara::Vip::IVipService> vip;
    const BootRun first = Boot(data.Path(), [&](Engine::Runtime&, Engine::UiSystem&) {
        auto loader = Quintara::ServiceLocator::GameServices::GetService<Quintara::SceneManagement::ISceneLoader>();
        ASSERT_TRUE(loader);
        arguments = loader->GetSceneArguments<Quintara::Campaign::NonogramSceneArguments>("nonogram", "Nonogram");
        vip = Quintara::ServiceLocator::GameServices::GetService<Quintara::Vip::IVipService>();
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
    const auto positions = Positions(first.console, order);
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_GE(positions[i], 0) << order[i];
        if (i > 0) {
            EXPECT_GT(positions[i], positions[i - 1]) << order[i] << " after " << order[i - 1];
        }
    }
    for (const auto& line : first.console) {
        if (line.find("[Localization] Loaded") != std::string::npos) {
            EXPECT_EQ(line.find(": 0 keys"), std::string::npos) << line;
        }
    }

    // The same data folder now holds the first-play row.
    const BootRun second = Boot(data.Path());
    ASSERT_EQ(second.firstScene, "MapClassic");
    const auto again =
        Positions(second.console, {"Module initialized: Rating",
                                   "[GameInitialization] Returning player: the first-play onboarding row exists",
                                   "First scene: the classic map (map-classic/MapClassic)"});
    EXPECT_GE(again[0], 0);
    EXPECT_GT(again[1], again[0]);
    EXPECT_GT(again[2], again[1]);
    EXPECT_NE(std::find(second.texts.begin(), second.texts.end(), "Easy"), second.texts.end())
        << "the map names its packages";
}

// One query's first row, its columns as text; empty when the file or the row is missing.
std::vector<std::string> QueryRow(const fs::path& database, const std::string& sql) {
    std::vector<std::string> row;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = sqlite3_column_text(statement, i);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return row;
}

// A new player's coins: the start-up gives the starting amount once, a spend is saved by the
// credit store's timer into the framework database, and the next start reads it back from there.
TEST(BootTest, ANewPlayersStartingCoinsAreSavedInTheFrameworkDatabaseAndSurviveTheNextStart) {
    using Quintara::Economy::SoftCurrencyLib;
    Engine::Testing::TempDir data;
    const std::string savedCredits = "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'";

    int startingCoins = -1, afterSpend = -1;
    const BootRun first = Boot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        startingCoins = SoftCurrencyLib::GetCurrentSoftCurrency();
        SoftCurrencyLib::TryConsumeSoftCurrencyAndAct(120, Quintara::Economy::CreditsReasons::PowerupActivation,
                                                      nullptr, nullptr);
        afterSpend = SoftCurrencyLib::GetCurrentSoftCurrency();
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the store's 10-second save delay
    });
    ASSERT_EQ(first.firstScene, "Nonogram");
    EXPECT_EQ(startingCoins, 300) << "the shipped InitialValue";
    EXPECT_EQ(afterSpend, 180);
    EXPECT_GE(Positions(first.console, {"[StartingSoftCurrency] A player without coins starts with 300"})[0], 0);
    const auto row = QueryRow(data.Path() / "KVDatabase.db", savedCredits);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_NE(row[0].find("\"kCreditSoftCurrency\":180"), std::string::npos) << row[0];

    int secondCoins = -1;
    const BootRun second = Boot(data.Path(), [&](Engine::Runtime&, Engine::UiSystem&) {
        secondCoins = SoftCurrencyLib::GetCurrentSoftCurrency();
    });
    ASSERT_EQ(second.firstScene, "MapClassic");
    EXPECT_EQ(secondCoins, 180) << "read back, not given again";
    EXPECT_LT(Positions(second.console, {"[StartingSoftCurrency]"})[0], 0);
}

TEST(BootTest, WithoutTheClassicCampaignBundleTheStartUpUsesItsShippedFallback) {
    Engine::Testing::TempDir data, content;
    // The build's content, less the campaign bundle "classic".
    fs::copy(fs::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles", content.Path() / "bundles", fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(content.Path() / "bundles" / "classic"));
    std::string levelId;
    const BootRun run = Boot(
        data.Path(),
        [&](Engine::Runtime&, Engine::UiSystem&) {
            auto loader = Quintara::ServiceLocator::GameServices::GetService<Quintara::SceneManagement::ISceneLoader>();
            ASSERT_TRUE(loader);
            auto args = loader->GetSceneArguments<Quintara::Campaign::NonogramSceneArguments>("nonogram", "Nonogram");
            ASSERT_TRUE(args && args->PackageResourcesProvider && args->PackageResourcesProvider->CurrentLevelConfig);
            levelId = args->PackageResourcesProvider->CurrentLevelConfig->Id;
        },
        content.Path());
    EXPECT_EQ(run.firstScene, "Nonogram");
    EXPECT_EQ(levelId, "levelId_1");
    const auto positions = Positions(
        run.console, {"Using fallback config for classic campaign",
                      "[ContentStartup] The campaign \"classic\" is loaded from its fallback bundle with 5 packages"});
    EXPECT_GE(positions[0], 0);
    EXPECT_GT(positions[1], positions[0]);
}

TEST(BootTest, CompletingTheTutorialPackageUnlocksEasyOnTheClassicPathAndTheNextStartKeepsIt) {
    using Quintara::Campaign::IClassicCampaignProgression;
    using Quintara::Campaign::PackageUnlocked;
    using Quintara::ServiceLocator::GameServices;
    Engine::Testing::TempDir data;
    std::vector<std::string> unlocked;
    std::string lastUnlocked;
    Boot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        auto classic = GameServices::GetService<IClassicCampaignProgression>();
        auto dispatcher = GameServices::GetService<Quintara::GameSignals::ISignalDispatcher>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        ASSERT_TRUE(classic && dispatcher && database);
        auto tutorial = classic->GetPackageResourcesProvider("First_Steps");
        ASSERT_TRUE(tutorial);
        auto load = tutorial->LoadPack();
        ASSERT_TRUE(runtime.RunUntil([&] { return load.IsCompleted(); }, 240));
        ASSERT_EQ(tutorial->LevelConfigs().size(), 5u);
        ASSERT_EQ(classic->GetLastUnlockedPackageResourcesProvider()->Id, "First_Steps");
        EXPECT_FALSE(classic->IsPackageUnlocked("Easy"));
        const auto subscription = dispatcher->AddScopedListener<PackageUnlocked>(
            [&](const PackageUnlocked* signal) { unlocked.push_back(signal->PackageId); });
        // Each level as the level screen ends it: stored as completed, then told to the campaign.
        for (const auto& level : tutorial->LevelConfigs()) {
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
    EXPECT_EQ(lastUnlocked, "Easy");
    EXPECT_EQ(
        QueryRow(data.Path() / "GamePersistence.db", "SELECT Completed FROM PackProgressDao WHERE Id = 'First_Steps'"),
        std::vector<std::string>{"1"});

    // The next start counts it again from the database.
    std::string afterRestart;
    Boot(data.Path(), [&](Engine::Runtime&, Engine::UiSystem&) {
        auto classic = GameServices::GetService<IClassicCampaignProgression>();
        ASSERT_TRUE(classic);
        afterRestart = classic->GetLastUnlockedPackageResourcesProvider()->Id;
    });
    EXPECT_EQ(afterRestart, "Easy");
}

using Quintara::Nonogram::NonogramScene;

// Waits until the puzzle scene has built its board and the play has begun.
NonogramScene::Parts WaitForPlay(Engine::Runtime& runtime) {
    runtime.RunUntil(
        [] {
            const auto parts = NonogramScene::Find();
            return parts.board && parts.board->IsBuilt() && parts.screen && parts.screen->Board() &&
                   parts.screen->Board()->IsTimerRunning();
        },
        600);
    return NonogramScene::Find();
}

using BootHarness::FindObject;
NonogramScene::Parts WaitForLevel(Engine::Runtime& runtime, const std::string& levelId);
void Click(Engine::Runtime& runtime, Engine::UiSystem& ui, Engine::GameObject& object);

// As WaitForPlay, for a test of the first level that is not about its tutorial: the player
// skips the tutorial with its button and confirms, and the level is then played as any other.
NonogramScene::Parts WaitForPlayWithoutTutorial(Engine::Runtime& runtime, Engine::UiSystem& ui) {
    WaitForPlay(runtime);
    EXPECT_TRUE(runtime.RunUntil([] { return FindObject("SkipTutorialButton") != nullptr; }, 120))
        << "the tutorial did not offer its skip";
    if (auto* skip = FindObject("SkipTutorialButton")) Click(runtime, ui, *skip);
    EXPECT_TRUE(runtime.RunUntil([] { return FindObject("ConfirmButton") != nullptr; }, 240)) << "no confirmation";
    Engine::Testing::StepFrames(runtime, 30);  // the popup opens
    if (auto* confirm = FindObject("ConfirmButton")) Click(runtime, ui, *confirm);
    EXPECT_TRUE(runtime.RunUntil(
        [] {
            return !Engine::FindObjectOfType<Quintara::Tutorial::FirstLevelTutorial>(true) &&
                   !Engine::SceneManager::IsSceneLoaded("PopupSkipTutorial");
        },
        240))
        << "the skip did not end the tutorial";
    return NonogramScene::Find();
}

// The mouse, as the desktop window delivers it: it comes over the first cell, presses, moves
// cell by cell to the last one and releases there, a frame for each step.
void MouseDrag(Engine::Runtime& runtime, Engine::UiSystem& ui, const NonogramScene::Parts& parts,
               std::pair<int, int> from, std::pair<int, int> to) {
    constexpr std::int64_t kMouse = Engine::InputSystem::kMousePointerId;
    const auto& canvas = *parts.canvasRoot->GetComponent<Engine::Canvas>();
    auto at = [&](int x, int y) { return parts.board->CellCanvasCenter(x, y); };
    auto& input = ui.Input();
    input.InjectPointerMove(canvas, at(from.first, from.second), kMouse);
    runtime.Step(Engine::Testing::kFrame);
    input.InjectPointerDown(canvas, at(from.first, from.second), kMouse);
    runtime.Step(Engine::Testing::kFrame);
    int x = from.first, y = from.second;
    while (x != to.first || y != to.second) {
        x += (to.first > x) - (to.first < x);
        y += (to.second > y) - (to.second < y);
        input.InjectPointerMove(canvas, at(x, y), kMouse);
        runtime.Step(Engine::Testing::kFrame);
    }
    input.InjectPointerUp(canvas, at(to.first, to.second), kMouse);
    runtime.Step(Engine::Testing::kFrame);
}

using BootHarness::RowRuns;

TEST(BootTest, ANewPlayerSolvesTheFirstLevelWithMouseDragsAndTheNextStartOpensTheMap) {
    Engine::Testing::TempDir data;
    std::shared_ptr<Quintara::Nonogram::NonogramBoard> board;
    const BootRun first = Boot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        const auto parts = WaitForPlayWithoutTutorial(runtime, ui);
        ASSERT_TRUE(parts.board && parts.screen && parts.screen->Board()) << "the level screen never began the play";
        board = parts.screen->Board();
        const auto& level = *board->LevelConfig();
        ASSERT_EQ(level.Id, "levelId_1");
        ASSERT_EQ(parts.board->Cell(0, 0)->visualState(), Quintara::Nonogram::NonogramCellState::Blank);

        // Each run of a row is one drag of the mouse from its first cell to its last.
        for (const auto& [y, x0, x1] : RowRuns(level)) MouseDrag(runtime, ui, parts, {x0, y}, {x1, y});
        Engine::Testing::StepFrames(runtime, 5);

        EXPECT_TRUE(board->HasWon());
        EXPECT_TRUE(parts.screen->LevelFinished());
        for (int x = 0; x < level.Width(); ++x)
            for (int y = 0; y < level.Height(); ++y) {
                EXPECT_TRUE(parts.board->Cell(x, y)->LockedInput) << x << "," << y;
                EXPECT_EQ(board->Cell(x, y).State() == Quintara::Nonogram::NonogramCellState::Painted,
                          level.Solution.Get(x, y))
                    << x << "," << y;
            }
        // The locked grid takes no more presses.
        MouseDrag(runtime, ui, parts, {4, 0}, {4, 1});
        EXPECT_EQ(parts.board->Cell(4, 0)->visualState(), Quintara::Nonogram::NonogramCellState::Blank);
    });
    ASSERT_EQ(first.firstScene, "Nonogram");
    ASSERT_TRUE(board);
    // The progress row says the level was completed.
    const auto progress = QueryRow(data.Path() / "GamePersistence.db",
                                   "SELECT Completed, AttemptCount FROM LevelProgressDao WHERE Id = 'levelId_1'");
    ASSERT_EQ(progress.size(), 2u) << "no progress row for levelId_1";
    EXPECT_EQ(progress[0], "1");

    const BootRun second = Boot(data.Path());
    EXPECT_EQ(second.firstScene, "MapClassic");
}

// A tap of the mouse in the middle of an object.
void Click(Engine::Runtime& runtime, Engine::UiSystem& ui, Engine::GameObject& object) {
    const auto rect = Engine::RectLayout::CanvasRectOf(object);
    const auto* canvas = Engine::Canvas::Of(object);
    ASSERT_TRUE(rect && canvas);
    const Engine::Vector2 middle{rect->x + rect->width / 2, rect->y + rect->height / 2};
    ui.Input().InjectPointerMove(*canvas, middle, Engine::InputSystem::kMousePointerId);
    ui.Input().InjectPointerDown(*canvas, middle, Engine::InputSystem::kMousePointerId);
    ui.Input().InjectPointerUp(*canvas, middle, Engine::InputSystem::kMousePointerId);
    runtime.Step(Engine::Testing::kFrame);
}

// The level screen's coin counter, the one the coin flights go to.
Quintara::Currency::CurrencyHolderGraphics* CoinCounter() {
    auto service = Quintara::ServiceLocator::GameServices::GetService<Quintara::Currency::ICurrencyAnimation>();
    if (!service) return nullptr;
    try {
        return &service->GetCurrentHolder();
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

TEST(BootTest, ANewPlayersCoinsShowOnTheLevelScreenFlyOutForAPaidPowerupAndAreThereAfterTheNextStart) {
    Engine::Testing::TempDir data;
    int starting = 0, price = 0;
    Boot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        // An Easy level: the tutorial's first level keeps its coin counter hidden.
        ASSERT_TRUE(WaitForPlay(runtime).screen);
        auto classic =
            Quintara::ServiceLocator::GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
        ASSERT_TRUE(classic);
        auto easy = classic->GetPackageResourcesProvider("Easy");
        ASSERT_TRUE(easy);
        auto loadPack = easy->LoadPack();
        ASSERT_TRUE(runtime.RunUntil([&] { return loadPack.IsCompleted(); }, 240));
        auto open = easy->GoToLevelScene(easy->LevelConfigs().front()->Id, classic);
        auto parts = WaitForLevel(runtime, easy->LevelConfigs().front()->Id);
        ASSERT_TRUE(parts.screen && parts.screen->Board());
        Engine::Testing::StepFrames(runtime, 2);
        auto* counter = CoinCounter();
        ASSERT_NE(counter, nullptr) << "no coin counter on the level screen";
        starting = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        EXPECT_GT(starting, 0) << "a new player starts with coins";
        EXPECT_EQ(counter->currencyText->text, std::to_string(starting));

        auto config =
            std::make_shared<Quintara::Nonogram::PowerupConfig>(Quintara::Nonogram::PowerupType::ScatterReveal);
        price = config->Price();
        ASSERT_GT(price, 0);
        ASSERT_GE(starting, price);
        parts.screen->RunPowerup(config);
        EXPECT_EQ(Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency(), starting - price);
        // The coins leave the counter, which counts down to the new balance while they fly.
        int flights = 0, between = 0;
        runtime.RunUntil(
            [&] {
                flights = std::max(
                    flights,
                    static_cast<int>(Engine::FindObjectsOfType<Quintara::Currency::CurrencyToTarget>().size()));
                const int shown = counter->CurrentValue();
                between += shown < starting && shown > starting - price;
                return !parts.screen->PowerupIsRunning();
            },
            900);
        EXPECT_FALSE(parts.screen->PowerupIsRunning());
        EXPECT_EQ(flights, 1);
        EXPECT_GT(between, 3) << "the counter jumped instead of counting down";
        EXPECT_EQ(counter->currencyText->text, std::to_string(starting - price));
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the credit store's save delay
    });
    ASSERT_GT(price, 0);
    // The new balance is what the framework database holds, and what the next start shows.
    const auto saved =
        QueryRow(data.Path() / "KVDatabase.db", "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(saved[0].find("\"kCreditSoftCurrency\":" + std::to_string(starting - price)), std::string::npos)
        << saved[0];

    std::string shownAfter;
    int balanceAfter = -1;
    Boot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        // The returning player starts on the map and opens the level again.
        auto classic =
            Quintara::ServiceLocator::GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
        ASSERT_TRUE(classic);
        auto pack = classic->GetPackageResourcesProvider("Easy");
        ASSERT_TRUE(pack);
        auto loadPack = pack->LoadPack();
        ASSERT_TRUE(runtime.RunUntil([&] { return loadPack.IsCompleted(); }, 240));
        ASSERT_FALSE(pack->LevelConfigs().empty());
        auto open = pack->GoToLevelScene(pack->LevelConfigs().front()->Id, classic);
        const auto parts = WaitForLevel(runtime, pack->LevelConfigs().front()->Id);
        ASSERT_TRUE(parts.screen && parts.screen->Board());
        Engine::Testing::StepFrames(runtime, 2);
        balanceAfter = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        if (auto* counter = CoinCounter()) shownAfter = counter->currencyText->text;
    });
    EXPECT_EQ(balanceAfter, starting - price);
    EXPECT_EQ(shownAfter, std::to_string(starting - price));
}

// Presses and releases the pointer on the middle of an element of a canvas, as a finger does.
bool TapOn(Engine::Runtime& runtime, Engine::UiSystem& ui, Engine::GameObject& object) {
    Engine::Canvas* canvas = nullptr;
    for (auto* o = &object; o && !canvas; o = o->parent()) canvas = o->GetComponent<Engine::Canvas>();
    auto* graphic = object.GetComponent<Engine::Graphic>();
    if (!canvas || !graphic) return false;
    for (const auto& item : canvas->CollectGraphics()) {
        if (item.graphic != graphic) continue;
        const Engine::Vector2 centre{item.canvasRect.x + item.canvasRect.width / 2,
                                     item.canvasRect.y + item.canvasRect.height / 2};
        ui.Input().InjectPointerDown(*canvas, centre);
        runtime.Step(Engine::Testing::kFrame);
        ui.Input().InjectPointerUp(*canvas, centre);
        runtime.Step(Engine::Testing::kFrame);
        return true;
    }
    return false;
}

// A player with ten stars on the classic path plays an Easy level: the carousel shows the four
// powerups, two unlocked and two locked by their stars; the first use is free, the next one
// spends its price, and a press the balance no longer covers opens the shop, empty without a
// store. The framework database keeps the balance, the game database the powerups' rows.
TEST(BootTest, TheCarouselOffersTheFourPowerupsAFreeFirstUseAPaidOneAndTheShopForAShortBalance) {
    using Quintara::Campaign::IClassicCampaignProgression;
    using Quintara::Nonogram::PowerupSelectorView;
    using Quintara::ServiceLocator::GameServices;
    Engine::Testing::TempDir data;
    int starting = 0;
    Boot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        ASSERT_TRUE(WaitForPlay(runtime).screen);
        auto classic = GameServices::GetService<IClassicCampaignProgression>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        ASSERT_TRUE(classic && database);
        // Ten levels completed: the tutorial package and five of Easy.
        std::shared_ptr<Quintara::Campaign::PackageResourcesProvider> easy;
        for (const char* id : {"First_Steps", "Easy"}) {
            auto pack = classic->GetPackageResourcesProvider(id);
            ASSERT_TRUE(pack) << id;
            auto load = pack->LoadPack();
            ASSERT_TRUE(runtime.RunUntil([&] { return load.IsCompleted(); }, 240)) << id;
            ASSERT_GE(pack->LevelConfigs().size(), std::string(id) == "Easy" ? 6u : 5u) << id;
            for (size_t i = 0; i < 5; ++i) {
                Quintara::Persistence::LevelProgressDao::ForceCompletion(
                    *database, Quintara::Campaign::CampaignType::Classic, pack->LevelConfigs()[i]->Id);
                classic->MarkLevelAsCompleted(pack->LevelConfigs()[i]->Id, id);
            }
            easy = pack;
        }
        ASSERT_EQ(classic->CurrentStars(), 10);
        const std::string levelId = easy->LevelConfigs()[5]->Id;
        auto open = easy->GoToLevelScene(levelId, classic);
        runtime.RunUntil(
            [&] {
                const auto found = NonogramScene::Find();
                return found.screen && found.screen->Board() && found.screen->Board()->LevelConfig()->Id == levelId &&
                       found.screen->Board()->IsTimerRunning();
            },
            900);
        auto parts = WaitForPlay(runtime);
        ASSERT_TRUE(parts.screen && parts.screen->Board());
        ASSERT_EQ(parts.screen->Board()->LevelConfig()->Id, levelId);
        Engine::Testing::StepFrames(runtime, 2);
        starting = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        ASSERT_GE(starting, 100);

        const auto views = Engine::FindObjectsOfType<PowerupSelectorView>();
        ASSERT_EQ(views.size(), 1u) << "the level screen has its carousel";
        auto& selector = *views.front();
        auto openCarousel = [&] {
            Engine::Testing::StepFrames(runtime, 2);
            EXPECT_TRUE(TapOn(runtime, ui, *selector.AccessButton()->gameObject()));
            return runtime.RunUntil([&] { return selector.IsSelectorOpened(); }, 60);
        };
        // The information of a powerup not read about opens over the carousel; the player reads and closes it.
        auto readInformation = [&] {
            Quintara::Tutorial::PowerupInfoGraphics* info = nullptr;
            const bool opened = runtime.RunUntil(
                [&] {
                    info = Engine::FindObjectOfType<Quintara::Tutorial::PowerupInfoGraphics>();
                    return info && info->IsOpen();
                },
                120);
            if (!opened) return false;
            info->ClosePopup();
            return runtime.RunUntil([] { return !Engine::FindObjectOfType<Quintara::Tutorial::PowerupInfoGraphics>(); },
                                    120);
        };
        auto runToEnd = [&] {
            return runtime.RunUntil([&] { return !parts.screen->PowerupIsRunning() && !selector.IsSelectorOpened(); },
                                    900);
        };
        ASSERT_TRUE(openCarousel());
        ASSERT_TRUE(readInformation()) << "scatter reveal's, at the first opening";
        struct Shown {
            std::string name, price;
            bool activate, free, locked;
            std::string stars;
        };
        std::vector<Shown> shown;
        for (int i = 0; i < 4; ++i) {
            Engine::Testing::StepFrames(runtime, 2);
            shown.push_back({selector.currentPowerupLabel->text, selector.priceText->text,
                             selector.activateButton->gameObject()->activeSelf(), selector.freeTag->activeSelf(),
                             selector.unlockInfo->gameObject()->activeSelf(),
                             selector.unlockInfo->starsToUnlock->text});
            EXPECT_TRUE(TapOn(runtime, ui, *selector.nextButton->gameObject()));
            Engine::Testing::StepFrames(runtime, 20);
        }
        ASSERT_EQ(shown.size(), 4u);
        const Shown expected[] = {{"Scatter reveal", "100", true, true, false, "5"},
                                  {"Random line", "150", true, true, false, "10"},
                                  {"Choose a line", "200", false, false, true, "15"},
                                  {"Error scan", "250", false, false, true, "20"}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(shown[i].name, expected[i].name);
            EXPECT_EQ(shown[i].price, expected[i].price);
            EXPECT_EQ(shown[i].activate, expected[i].activate);
            EXPECT_EQ(shown[i].free, expected[i].free);
            EXPECT_EQ(shown[i].locked, expected[i].locked);
            EXPECT_EQ(shown[i].stars, expected[i].stars);
        }

        // Round again to scatter reveal: its first use is free.
        Engine::Testing::StepFrames(runtime, 2);
        ASSERT_EQ(selector.currentPowerupLabel->text, "Scatter reveal");
        ASSERT_TRUE(TapOn(runtime, ui, *selector.activateButton->gameObject()));
        ASSERT_TRUE(runToEnd());
        EXPECT_EQ(Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency(), starting);

        // The next opening starts on random line, unlocked and not read about yet; back to
        // scatter reveal, whose second use costs its price.
        ASSERT_TRUE(openCarousel());
        ASSERT_TRUE(readInformation()) << "random line's, at the next opening";
        Engine::Testing::StepFrames(runtime, 2);
        EXPECT_EQ(selector.currentPowerupLabel->text, "Random line");
        EXPECT_TRUE(TapOn(runtime, ui, *selector.previousButton->gameObject()));
        Engine::Testing::StepFrames(runtime, 20);
        ASSERT_EQ(selector.currentPowerupLabel->text, "Scatter reveal");
        EXPECT_FALSE(selector.freeTag->activeSelf());
        ASSERT_TRUE(selector.activateButton->interactable);
        ASSERT_TRUE(TapOn(runtime, ui, *selector.activateButton->gameObject()));
        ASSERT_TRUE(runToEnd());
        EXPECT_EQ(Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency(), starting - 100);

        // Coins spent elsewhere while it is open: the press finds the balance short and opens the shop.
        ASSERT_TRUE(openCarousel());
        Engine::Testing::StepFrames(runtime, 2);
        ASSERT_TRUE(selector.activateButton->interactable);
        const int spend = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency() - 50;
        Quintara::Economy::SoftCurrencyLib::ConsumeSoftCurrency(spend, "Test");
        ASSERT_TRUE(TapOn(runtime, ui, *selector.activateButton->gameObject()));
        Quintara::Shop::ShopPopupGraphics* shop = nullptr;
        ASSERT_TRUE(runtime.RunUntil(
            [&] {
                shop = Engine::FindObjectOfType<Quintara::Shop::ShopPopupGraphics>();
                return shop && shop->IsOpen();
            },
            120));
        EXPECT_TRUE(shop->IsEmpty()) << "a VIP player and no store: nothing for sale";
        EXPECT_TRUE(shop->emptyState->activeSelf());
        EXPECT_FALSE(parts.screen->PowerupIsRunning());
        EXPECT_EQ(Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency(), 50);
        ASSERT_TRUE(TapOn(runtime, ui, *shop->closeButton->gameObject()));
        ASSERT_TRUE(runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupShop"); }, 120));
        ASSERT_TRUE(TapOn(runtime, ui, *selector.AccessButton()->gameObject()));
        ASSERT_TRUE(runtime.RunUntil([&] { return !selector.IsSelectorOpened(); }, 60));
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the credit store's save delay
    });
    ASSERT_GE(starting, 100);
    const auto saved =
        QueryRow(data.Path() / "KVDatabase.db", "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(saved[0].find("\"kCreditSoftCurrency\":50"), std::string::npos) << saved[0];
    const auto game = data.Path() / "GamePersistence.db";
    EXPECT_EQ(QueryRow(game, "SELECT Used, TutorialSeen FROM PowerupDao WHERE Id = 0 OR Id = 'ScatterReveal'"),
              (std::vector<std::string>{"1", "1"}))
        << "used, and its information seen at the first opening";
    EXPECT_EQ(QueryRow(game, "SELECT Used, TutorialSeen FROM PowerupDao WHERE Id = 1 OR Id = 'RandomLine'"),
              (std::vector<std::string>{"0", "1"}))
        << "random line never used, its information seen at the second opening";
}

TEST(BootTest, TheBackKeyPausesAndResumesAndThreeWrongEntriesWithLivesEndInADefeatWhoseRestartIsClean) {
    Engine::Testing::TempDir data;
    Boot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto parts = WaitForPlayWithoutTutorial(runtime, ui);
        ASSERT_TRUE(parts.screen && parts.screen->Board());
        ASSERT_TRUE(Engine::SceneManager::HasScene(Quintara::Constants::AssetBundleNames::PopupPause,
                                                   Quintara::Constants::SceneNames::PopupPause));
        // The back key opens the pause popup over the level and, pressed again, closes it.
        ui.Input().InjectBackKey();
        EXPECT_TRUE(runtime.RunUntil([] { return Engine::SceneManager::IsSceneLoaded("PopupPause"); }, 120));
        EXPECT_FALSE(parts.screen->Board()->IsTimerRunning()) << "the level's clock stops while paused";
        Engine::Testing::StepFrames(runtime, 60);
        ui.Input().InjectBackKey();
        EXPECT_TRUE(runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupPause"); }, 240));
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
        ASSERT_TRUE(runtime.RunUntil(
            [] {
                return Engine::SceneManager::IsSceneLoaded("MapClassic") &&
                       !Engine::SceneManager::IsSceneLoaded("Nonogram");
            },
            240));
        auto loadPack = easy->LoadPack();
        ASSERT_TRUE(runtime.RunUntil([&] { return loadPack.IsCompleted(); }, 240));
        ASSERT_FALSE(easy->LevelConfigs().empty());
        auto open = easy->GoToLevelScene(easy->LevelConfigs().front()->Id, classic);
        parts = WaitForPlay(runtime);
        ASSERT_TRUE(parts.screen && parts.screen->HealthController());
        ASSERT_TRUE(parts.screen->HealthController()->IsActive());
        const auto& level = *parts.screen->Board()->LevelConfig();
        ASSERT_EQ(level.Id, "levelId_6");
        int wrong = 0;
        for (int y = 0; y < level.Height() && wrong < 3; ++y)
            for (int x = 0; x < level.Width() && wrong < 3; ++x)
                if (!level.Solution.Get(x, y)) {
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
        const auto& health = parts.screen->HealthController()->HealthState();
        EXPECT_EQ(health.GetHealth(), health.MaxHealth());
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
    std::vector<int> pagesShown;
    int dots = 0;
    Boot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        const auto parts = WaitForPlayWithoutTutorial(runtime, ui);
        ASSERT_TRUE(parts.screen && parts.screen->Board());
        auto* help = FindObject("HelpButton");
        ASSERT_TRUE(help);
        // The purchase cover, made at start-up and kept across the loads since, takes the touch.
        auto* locker = Quintara::UI::LoadingLocker::Instance();
        ASSERT_TRUE(locker);
        EXPECT_EQ(locker->gameObject()->scene(), Engine::SceneManager::GetDontDestroyOnLoadScene());
        Quintara::UI::LoadingLocker::Show(true, 20);
        Click(runtime, ui, *help);
        Engine::Testing::StepFrames(runtime, 30);
        EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded("PopupPagedTutorial")) << "the cover took the touch";
        Quintara::UI::LoadingLocker::Hide();
        Click(runtime, ui, *help);
        ASSERT_TRUE(runtime.RunUntil([] { return Engine::SceneManager::IsSceneLoaded("PopupPagedTutorial"); }, 120));
        TutorialPageGraphics* popup = nullptr;
        ASSERT_TRUE(runtime.RunUntil(
            [&] {
                popup = Engine::FindObjectOfType<TutorialPageGraphics>();
                return popup && popup->IsOpen();
            },
            120));
        dots = static_cast<int>(popup->dotInstances.size());
        auto shown = [&] {
            for (size_t i = 0; i < popup->pages.size(); ++i)
                if (popup->pages[i]->activeInHierarchy()) return static_cast<int>(i);
            return -1;
        };
        pagesShown.push_back(shown());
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
        Quintara::Tutorial::PowerupInfoGraphics* info = nullptr;
        ASSERT_TRUE(runtime.RunUntil(
            [&] {
                info = Engine::FindObjectOfType<Quintara::Tutorial::PowerupInfoGraphics>();
                return info && info->IsOpen();
            },
            120));
        auto* leave = info->gameObject()->FindChild("Panel")->FindChild("LeaveButton");
        ASSERT_TRUE(leave);
        Click(runtime, ui, *leave);
        EXPECT_TRUE(
            runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupPowerupErrorScan"); }, 120));
    });
    EXPECT_EQ(dots, 4);
    EXPECT_EQ(pagesShown, (std::vector<int>{0, 1, 2, 3, 0, 3})) << "right, tap, right, right (wraps), left";
    EXPECT_EQ(QueryRow(data.Path() / "GamePersistence.db", "SELECT TutorialSeen FROM PowerupDao WHERE Id = 3"),
              (std::vector<std::string>{"1"}));
    EXPECT_TRUE(QueryRow(data.Path() / "GamePersistence.db",
                         "SELECT TutorialSeen FROM PowerupDao WHERE Id = 2 AND TutorialSeen = 1")
                    .empty());
}

TEST(BootTest, TheBootstrapSceneShowsTheNameAndTheVersionWhileTheFrameworkStarts) {
    Engine::Testing::TempDir data;
    ResetProcessState();
    Engine::Application::Configure(GameOptions(data.Path()));
    Quintara::Persistence::PersistentDataFolder::Set({});
    Engine::Debug::SetEcho(false);
    {
        Engine::Runtime runtime;
        Engine::NullRenderer renderer{540, 960};
        Engine::UiSystem ui{renderer};
        ui.Attach(runtime);
        Quintara::BootScene::Register("1.2.3");
        Engine::SceneManager::LoadSceneAsync(Quintara::BootScene::kBundleName, Quintara::BootScene::kSceneName);
        ASSERT_TRUE(
            runtime.RunUntil([] { return Engine::SceneManager::IsSceneLoaded(Quintara::BootScene::kSceneName); }, 10));
        runtime.Step(1.0 / 60.0);
        std::vector<std::string> texts;
        for (const auto& c : renderer.Commands())
            if (c.kind == Engine::NullRenderer::Command::Kind::Text) texts.push_back(c.text);
        EXPECT_EQ(texts, (std::vector<std::string>{"Quintara", "Version 1.2.3"}));
        // The title sits in the upper half of the screen, the version below it.
        const auto& commands = renderer.Commands();
        ASSERT_GE(commands.size(), 3u);
        EXPECT_LT(commands[1].rect.y + commands[1].rect.height / 2, 480);
        EXPECT_GT(commands[2].rect.y, commands[1].rect.y);
        Quintara::ServiceLocator::GameServices::Clear();
    }
    Engine::Debug::SetEcho(true);
    ResetProcessState();
}

}  // namespace

namespace {

// The real game binary run as a child process, its stdout and stderr going to one file. HOME is
// the given folder and the data folder variables are unset, so only the command line chooses the
// folder; the off-screen SDL drivers come from the test's environment.
class GameProcess {
public:
    // asAnotherUser: run as "nobody" when the tests run as root, to whom no folder is read-only.
    GameProcess(const std::vector<std::string>& args, const fs::path& home, const fs::path& output,
                bool asAnotherUser = false)
        : output_(output) {
        std::vector<std::string> argv = {QUINTARA_GAME_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> env = {"HOME=" + home.string()};
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string_view var(*e);
            if (!var.starts_with("HOME=") && !var.starts_with("QUINTARA_DATA_DIR=") &&
                !var.starts_with("XDG_DATA_HOME="))
                env.emplace_back(var);
        }
        // Everything the child needs is made before fork: after it only system calls run.
        std::vector<char*> argvp, envp;
        for (auto& a : argv) argvp.push_back(a.data());
        for (auto& e : env) envp.push_back(e.data());
        argvp.push_back(nullptr);
        envp.push_back(nullptr);
        const std::string out = output.string();
        const bool dropToNobody = asAnotherUser && ::geteuid() == 0;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) ::_exit(126);
            if (dropToNobody && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(126);
            ::execve(argvp[0], argvp.data(), envp.data());
            ::_exit(127);
        }
    }
    ~GameProcess() { Kill(); }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The exit code when the process ended within the limit (-1 when a signal ended it), else
    // nothing (and it is killed).
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (pid_ > 0) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (std::chrono::steady_clock::now() > deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Kill();
        return std::nullopt;
    }
    // Ends it as a kill -9 would.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    std::string Output() const { return Engine::Testing::FileText(output_); }

private:
    fs::path output_;
    pid_t pid_ = -1;
};

// What is at a path, to compare before and after: a small file's bytes (a larger one's size and
// hash), a link's target, or its kind.
std::string Snapshot(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "<missing>";
    if (S_ISLNK(st.st_mode)) return "<link to " + fs::read_symlink(path).string() + ">";
    if (S_ISDIR(st.st_mode)) return "<folder>";
    if (!S_ISREG(st.st_mode)) return "<special " + std::to_string(st.st_mode & S_IFMT) + ">";
    const std::string text = Engine::Testing::FileText(path);
    if (text.size() <= 64) return text;
    return "<" + std::to_string(text.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(text)) + ">";
}

// A folder of the given full length (resolved, as SQLite sees it) under the base, made of
// components short enough for the file system.
fs::path FolderOfLength(const fs::path& base, std::size_t length) {
    fs::create_directories(base);
    fs::path folder = fs::canonical(base);
    while (folder.string().size() < length) {
        const std::size_t room = length - folder.string().size() - 1;
        folder /= std::string(std::min<std::size_t>(room, 200), 'd');
    }
    fs::create_directories(folder);
    return folder;
}

// Whether "nobody" can run the game from where it was built: the binary, its packaged data and the
// build tree's content (a checkout under a private home folder is out of its reach).
bool NobodyCanRunTheGame() {
    const std::vector<std::string> paths = {QUINTARA_GAME_BINARY, QUINTARA_TEST_ASSETS, QUINTARA_BUILT_CONTENT_DIR,
                                            QUINTARA_GENERATED_AUDIO_DIR};
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
        for (const auto& path : paths)
            if (::access(path.c_str(), R_OK | X_OK) != 0) ::_exit(1);
        ::_exit(0);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One way a data folder (or the game's surroundings) can be hostile, and what the game must do.
struct HostileCase {
    const char* damage;  // what is wrong
    // Makes it so under the scratch folder; returns the data folder.
    std::function<fs::path(const fs::path& scratch)> prepare;
    // Run as the real game, which must end with this code; nothing: booted on the harness, where
    // the boot must go on to its first scene.
    std::optional<int> exitCode = std::nullopt;
    std::string says;                      // a line of the console (harness) or of the output (process)
    std::vector<fs::path> unchanged = {};  // in the data folder (or absolute): as found, afterwards
    std::vector<std::string> args = {};    // the process's further arguments; "{data}" is the folder
    bool asAnotherUser = false;            // the process runs as another user (see GameProcess)
    std::string neverSays = {};            // text no line may contain
    // Files moved aside: (where it was, where it must be now with the same content).
    std::vector<std::pair<fs::path, fs::path>> keptAs = {};
};

constexpr auto kProcessLimit = std::chrono::seconds(60);
const std::vector<std::string> kQuick = {"--headless", "--frames", "5"};
// Four seconds at 60 frames a second: time to reach the first play even on a loaded machine.
const std::vector<std::string> kToFirstPlay = {"--headless", "--frames", "240"};

// A preparation: the folder "data" of the scratch folder, made and then damaged so.
std::function<fs::path(const fs::path&)> DataFolder(std::function<void(const fs::path& data)> damage = {}) {
    return [damage](const fs::path& scratch) {
        fs::create_directories(scratch / "data");
        if (damage) damage(scratch / "data");
        return scratch / "data";
    };
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Each row is one way the folder can be hostile: what is done to it, how the game must end (a
// process exit code, or the harness boot going on), a line it must print, and what it must leave
// as it was. Rows for new kinds of damage are one line each.
TEST(BootTest, HostileDataFoldersStopTheStartOrAreSurvivedWithoutLosingAFile) {
    using Quintara::Persistence::PersistentDataFolder;
    const std::size_t longest = PersistentDataFolder::kSqlitePathLimit - 1 - std::string("GamePersistence.db").size() -
                                PersistentDataFolder::kJournalSuffix.size();
    const auto shot = [](const char* target) {
        return std::vector<std::string>{"--headless", "--frames", "5", "--screenshot", target};
    };
    const std::vector<HostileCase> cases = {
        {.damage = "holds files and folders the game does not know",
         .prepare = DataFolder([](const fs::path& d) {
             Write(d / "notes.txt", "mine");
             fs::create_directory(d / "photos");
         }),
         .says = "[GameInitialization] First play",
         .unchanged = {"notes.txt", "photos"}},
        {.damage = "exists but is read-only",
         .prepare =
             [](const fs::path& s) {
                 const fs::path d = DataFolder([](const fs::path& f) { Write(f / "playerprefs.json", "{}"); })(s);
                 const auto readable = fs::perms::others_read | fs::perms::others_exec;
                 fs::permissions(s, fs::perms::owner_all | readable);
                 fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec | readable);
                 return d;
             },
         .exitCode = 1,
         .says = "cannot hold the game's files: no file can be created in it",
         .unchanged = {"playerprefs.json", "GamePersistence.db"},
         .args = kQuick,
         .asAnotherUser = true},
        {.damage = "has a path one character too long for SQLite's journal",
         .prepare = [&](const fs::path& s) { return FolderOfLength(s, longest + 1); },
         .exitCode = 1,
         .says = "cannot hold the game's databases: its full path is " + std::to_string(longest + 1),
         .unchanged = {"GamePersistence.db"},
         .args = kQuick},
        {.damage = "has a path as long as SQLite allows",
         .prepare = [&](const fs::path& s) { return FolderOfLength(s, longest); },
         .exitCode = 0,
         .says = "[GameInitialization] First play",
         .args = kToFirstPlay,
         .neverSays = "failed"},
        {.damage = "is reached through a short link to a path too long for SQLite",
         .prepare =
             [&](const fs::path& s) {
                 fs::create_directory_symlink(FolderOfLength(s / "deep", longest + 1), s / "short");
                 return s / "short";
             },
         .exitCode = 1,
         .says = "cannot hold the game's databases",
         .unchanged = {"GamePersistence.db"},
         .args = kQuick},
        {.damage = "is named by an empty --data-dir (the default folder is not taken instead)",
         .prepare = [](const fs::path&) { return fs::path(); },
         .exitCode = 2,
         .says = "--data-dir needs a folder, not an empty value",
         .unchanged = {".local/share/quintara"},
         .args = kQuick},
        {.damage = "keeps the lock file of a killed game",
         .prepare = DataFolder([](const fs::path& d) { Write(d / ".lock", "left over"); }),
         .exitCode = 0,
         .says = "[GameInitialization] First play",
         .unchanged = {".lock"},
         .args = kToFirstPlay},
        {.damage = "has a folder where the lock file goes",
         .prepare = DataFolder([](const fs::path& d) { fs::create_directory(d / ".lock"); }),
         .exitCode = 1,
         .says = "cannot lock the data folder",
         .unchanged = {".lock", "GamePersistence.db"},
         .args = kQuick},
        {.damage = "has a folder where settings.json goes",
         .prepare = DataFolder([](const fs::path& d) { fs::create_directory(d / "settings.json"); }),
         .exitCode = 0,
         .says = "cannot read the settings file {data}/settings.json: it is a folder",
         .unchanged = {"settings.json"},
         .args = kToFirstPlay},
        {.damage = "has a settings.json that is not JSON",
         .prepare = DataFolder([](const fs::path& d) { Write(d / "settings.json", "{\"KV_SERVER_URL_DEV\": "); }),
         .exitCode = 0,
         .says = "is not valid JSON",
         .unchanged = {"settings.json"},
         .args = kToFirstPlay},
        {.damage = "has a FIFO where playerprefs.json goes (the boot must not wait on it)",
         .prepare = DataFolder([](const fs::path& d) { ::mkfifo((d / "playerprefs.json").c_str(), 0600); }),
         .exitCode = 0,
         .says = "[PlayerPrefs] cannot read {data}/playerprefs.json",
         .unchanged = {"playerprefs.json"},
         .args = kToFirstPlay},
        {.damage = "has a corrupt playerprefs.json and a folder where its kept copy would go",
         .prepare = DataFolder([](const fs::path& d) {
             Write(d / "playerprefs.json", "{not json");
             fs::create_directory(d / "playerprefs.json.corrupt");
         }),
         .says = "kept as {data}/playerprefs.json.corrupt.1",
         .unchanged = {"playerprefs.json.corrupt"},
         .keptAs = {{"playerprefs.json", "playerprefs.json.corrupt.1"}}},
        {.damage = "has a planted playerprefs.json.tmp link",
         .prepare =
             [](const fs::path& s) {
                 Write(s / "victim.txt", "not the game's");
                 return DataFolder(
                     [&](const fs::path& d) { fs::create_symlink(s / "victim.txt", d / "playerprefs.json.tmp"); })(s);
             },
         .exitCode = 0,
         .says = "[GameInitialization] First play",
         .unchanged = {"playerprefs.json.tmp", "../victim.txt"},
         .args = kToFirstPlay},
        {.damage = "has random bytes for a game database",
         .prepare = DataFolder([](const fs::path& d) { Write(d / "GamePersistence.db", std::string(4096, '\x5a')); }),
         .says = "GamePersistence.db is damaged (file is not a database); it was kept aside as",
         .keptAs = {{"GamePersistence.db", "GamePersistence.db.corrupt"}}},
        {.damage = "has random bytes for a framework database",
         .prepare = DataFolder([](const fs::path& d) { Write(d / "KVDatabase.db", std::string(4096, '\x5a')); }),
         .says = "KVDatabase.db is damaged (file is not a database); it was kept aside as",
         .keptAs = {{"KVDatabase.db", "KVDatabase.db.corrupt"}}},
        {.damage = "is given a screenshot aimed at a device (/dev/full)",
         .prepare = DataFolder(),
         .exitCode = 1,
         .says = "not a regular file",
         .unchanged = {"/dev/full"},
         .args = shot("/dev/full")},
        {.damage = "is given a screenshot aimed at a folder in it",
         .prepare = DataFolder([](const fs::path& d) { fs::create_directory(d / "shot.png"); }),
         .exitCode = 1,
         .says = "the screenshot {data}/shot.png was not written",
         .unchanged = {"shot.png"},
         .args = shot("{data}/shot.png")},
    };
    const bool asRoot = ::geteuid() == 0;
    const bool nobodyCanRun = asRoot && NobodyCanRunTheGame();
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.damage);
        if (c.asAnotherUser && asRoot && !nobodyCanRun) {
            std::cout << "not tried (the build is out of the reach of \"nobody\"): " << c.damage << "\n";
            continue;
        }
        Engine::Testing::TempDir scratch;
        fs::create_directory(scratch / "home");
        const fs::path data = c.prepare(scratch.Path());
        auto fill = [&](std::string text) {
            for (size_t at = text.find("{data}"); at != std::string::npos; at = text.find("{data}"))
                text.replace(at, 6, data.string());
            return text;
        };
        const fs::path base = data.empty() ? scratch / "home" : data;
        std::vector<std::string> before;
        for (const auto& file : c.unchanged) before.push_back(Snapshot(base / fill(file.string())));
        std::vector<std::string> beforeKept;
        for (const auto& [from, to] : c.keptAs) beforeKept.push_back(Snapshot(base / from));

        std::vector<std::string> lines;
        if (c.exitCode) {
            std::vector<std::string> args = {"--data-dir", data.string()};
            for (const auto& a : c.args) args.push_back(fill(a));
            GameProcess game(args, scratch / "home", scratch / "output.txt", c.asAnotherUser);
            EXPECT_EQ(game.Wait(kProcessLimit), c.exitCode);
            std::istringstream output(game.Output());
            for (std::string line; std::getline(output, line);) lines.push_back(line);
        } else {
            const BootRun run = Boot(data);
            EXPECT_FALSE(run.firstScene.empty()) << "the boot did not reach its first scene";
            lines = run.console;
        }
        std::string all;
        for (const auto& line : lines) all += line + "\n";
        EXPECT_GE(Positions(lines, {fill(c.says)})[0], 0) << "no line says: " << fill(c.says) << "\n" << all;
        if (!c.neverSays.empty()) {
            EXPECT_EQ(Positions(lines, {c.neverSays})[0], -1) << all;
        }
        for (size_t i = 0; i < c.unchanged.size(); ++i) {
            EXPECT_EQ(Snapshot(base / fill(c.unchanged[i].string())), before[i]) << c.unchanged[i];
        }
        for (size_t i = 0; i < c.keptAs.size(); ++i) {
            EXPECT_EQ(Snapshot(base / c.keptAs[i].second), beforeKept[i]) << c.keptAs[i].second;
        }
        // TempDir removes it all, also what was made read-only.
        for (const auto& entry : fs::recursive_directory_iterator(scratch.Path())) {
            if (entry.is_directory() && !entry.is_symlink())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        }
    }
}

// Whether some process holds the data folder's lock.
bool LockHeld(const fs::path& folder) {
    const int fd = ::open((folder / Quintara::Persistence::DataFolderLock::kFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// This edition sells nothing: the start-up makes no store purchase manager and no shop, and the
// game's shop facade lists no pack and buys nothing.
TEST(BootTest, TheGameStartsNoStoreAndItsShopListsNoPacks) {
    using Quintara::Economy::QuintaraShop;
    using Quintara::Economy::ShopProductIds;
    Engine::Testing::TempDir data;
    bool shopMade = true, initialized = true;
    std::vector<QuintaraShop::Listing> listed = {{}};
    const BootRun run = Boot(data.Path(), [&](Engine::Runtime&, Engine::UiSystem&) {
        shopMade = Quintara::Economy::KVShop::Shop() || Quintara::Economy::KVShop::IAP();
        initialized = QuintaraShop::IsInitialized();
        listed =
            QuintaraShop::ListProducts({ShopProductIds::ScProduct1, ShopProductIds::ScProduct2,
                                        ShopProductIds::ScProduct3, ShopProductIds::ScProduct4, ShopProductIds::NoAds});
    });
    ASSERT_FALSE(run.firstScene.empty());
    EXPECT_FALSE(shopMade);
    EXPECT_FALSE(initialized);
    EXPECT_TRUE(listed.empty());
    for (const auto& line : run.console)
        for (const char* module : {"StoreIAPManager", "ShopManager", "DummyIAPManager"})
            EXPECT_EQ(line.find(module), std::string::npos) << line;
    EXPECT_GE(Positions(run.console, {"Module initialized: CreditManager"})[0], 0);
}

TEST(BootTest, ASecondGameOnTheSameDataFolderStopsAtOnceNamingItAndAKilledOneLetsGo) {
    Engine::Testing::TempDir scratch;
    const fs::path data = scratch / "data";
    GameProcess first({"--headless", "--frames", "1000000", "--data-dir", data.string()}, scratch.Path(),
                      scratch / "first.txt");
    const auto until = std::chrono::steady_clock::now() + kProcessLimit;
    while (!LockHeld(data) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(LockHeld(data)) << first.Output();

    const auto started = std::chrono::steady_clock::now();
    GameProcess second({"--headless", "--frames", "1000000", "--data-dir", data.string()}, scratch.Path(),
                       scratch / "second.txt");
    EXPECT_EQ(second.Wait(std::chrono::seconds(20)), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << "it did not stop at once";
    EXPECT_NE(second.Output().find("the data folder \"" + data.string() + "\" is in use by another game process"),
              std::string::npos)
        << second.Output();

    // Killed outright, the first leaves its lock file behind, and the kernel its lock.
    first.Kill();
    EXPECT_FALSE(LockHeld(data));
    GameProcess third({"--headless", "--frames", "5", "--data-dir", data.string()}, scratch.Path(),
                      scratch / "third.txt");
    EXPECT_EQ(third.Wait(kProcessLimit), 0) << third.Output();
}

// The build's content with the package "pkg-animals" left out of the app: its file is gone and the
// manifest bundle no longer lists it as shipped, so the game downloads it.
void ContentWithoutAnimals(const fs::path& folder) {
    fs::copy(fs::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles", folder / "bundles", fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(folder / "bundles" / "pkg-animals"));
    auto manifest = Engine::AssetBundle::LoadFromFile(folder / "bundles" / "Bundles");
    ASSERT_TRUE(manifest);
    // The content lists are JSON records; the bundle manifest is written afresh from the shipped list.
    std::vector<Engine::BundleWriter::Entry> entries;
    nlohmann::json shipped;
    for (const auto& name : manifest->GetAllAssetNames()) {
        auto asset = manifest->LoadAsset<Engine::TextAsset>(name);
        if (!asset) continue;
        auto json = nlohmann::json::parse(asset->text());
        if (name == "LocalAssetBundles.json") {
            for (const char* list : {"AssetBundleNames", "allAssetBundleNames"}) {
                auto& names = json[list];
                names.erase(std::remove(names.begin(), names.end(), "pkg-animals"), names.end());
            }
            shipped = json["allAssetBundleNames"];
        }
        entries.push_back({name, json.dump()});
    }
    nlohmann::json bundles = nlohmann::json::object();
    for (const auto& name : shipped) bundles[name.get<std::string>()] = {{"dependencies", nlohmann::json::array()}};
    std::erase_if(entries, [](const auto& entry) { return entry.path == "AssetBundleManifest.json"; });
    entries.push_back({"AssetBundleManifest.json", nlohmann::json{{"bundles", bundles}}.dump()});
    manifest->Unload(true);
    std::string error;
    ASSERT_TRUE(Engine::BundleWriter::Write(folder / "bundles" / "Bundles", entries, error)) << error;
}

// In the booted game: loads the package through the game's bundle loader, with the given id token
// in the authentication slot, and reads its first level; nothing when no bundle came.
std::optional<std::string> LoadAnimals(Engine::Runtime& runtime, const std::string& idToken, double dt = 1.0 / 60.0) {
    auto auth = std::make_shared<ContentTest::FakeAuth>();
    auth->token = idToken;
    KVKit::KVApp::Auth = auth;
    auto request = Quintara::Content::BundleResources::LoadBundleAsync("pkg-animals");
    // Some real time a frame, so that the download watchdog's game time stays near the network's.
    EXPECT_TRUE(Engine::Testing::RunUntilAnswered(
        runtime, [&] { return request->IsDone(); }, 20000, dt, std::chrono::milliseconds(5)));
    auto bundle = request->Bundle();
    if (!bundle) return std::nullopt;
    auto level = bundle->LoadAsset<Engine::TextAsset>("LevelConfig/levelId_30.json");
    std::string id = level ? nlohmann::json::parse(level->text()).value("Id", "") : "";
    Quintara::Content::BundleResources::UnloadBundle("pkg-animals");
    return id;
}

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The real game against the backend stand-in, reached through its settings: a package that is
// not shipped is refused on each hostile answer (the game database and the bundle cache stay as
// they were, the level screen goes on), then downloads and opens; the next start opens it from
// the cache with the stand-in stopped.
TEST(BootTest, APackageThatIsNotShippedDownloadsFromTheBackendAndOpensFromTheCacheWhenItIsGone) {
    Engine::Testing::TempDir data, content, certs;
    ContentWithoutAnimals(content.Path());
    std::string error;
    auto standIn = ContentTest::StandIn::Start(certs.Path(), error);
    if (!standIn) GTEST_SKIP() << error;
    standIn->AddContent("pkg-animals-v1", fs::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles" / "pkg-animals");
    const std::string token = standIn->SignUp();
    ASSERT_FALSE(token.empty());
    setenv(KVKit::WebRequests::DevServerUrlSetting, standIn->server->BaseUrl().c_str(), 1);
    setenv("QUINTARA_BACKEND_CA_FILE", standIn->certificate.certificate.c_str(), 1);
    KVKit::WebRequests::SetHttpClient(nullptr);  // the game's client is made afresh, trusting the stand-in

    struct Hostile {
        const char* name;
        const char* route;
        Tools::Fault fault;
        const char* reason;
        double frame;
    };
    const Hostile hostile[] = {
        {"content name ../x", "/dlc/", Tools::Fault::HostileName, "names the content '../x'", 1.0 / 60.0},
        {"wrong CRC", "/dlc/", Tools::Fault::WrongCrc, "CRC32 mismatch", 1.0 / 60.0},
        {"other host", "/dlc/", Tools::Fault::OtherHost, "which may not serve bundles", 1.0 / 60.0},
        {"truncated body", "/bundles/", Tools::Fault::TruncatedBody, "Failed downloading dlc: pkg-animals-v1",
         1.0 / 60.0},
        {"500", "/dlc/", Tools::Fault::Status500, "with error: 500", 1.0 / 60.0},
        {"stall", "/bundles/", Tools::Fault::Stall, "Aborting the download of dlc pkg-animals-v1", 0.25},
    };
    std::vector<std::string> refused;
    std::optional<std::string> opened;
    std::string databaseBefore;
    std::map<std::string, std::string> cacheAfterHostile;
    const BootRun first = Boot(
        data.Path(),
        [&](Engine::Runtime& runtime, Engine::UiSystem&) {
            databaseBefore = FileBytes(data.Path() / "GamePersistence.db");
            for (const auto& h : hostile) {
                standIn->server->SetFault(h.route, h.fault);
                if (!LoadAnimals(runtime, token, h.frame)) refused.push_back(h.name);
                standIn->server->ClearFaults();
                standIn->server->ReleaseStalls();
                EXPECT_EQ(FileBytes(data.Path() / "GamePersistence.db"), databaseBefore) << h.name;
                EXPECT_TRUE(Engine::SceneManager::IsSceneLoaded("Nonogram")) << h.name;
            }
            cacheAfterHostile = ContentTest::FilesUnder(data.Path() / "BundleCache");
            EXPECT_FALSE(fs::exists(data.Path() / "google" / "pkg-animals-v1.json"));
            opened = LoadAnimals(runtime, token);
        },
        content.Path());
    EXPECT_EQ(first.firstScene, "Nonogram");
    EXPECT_EQ(refused.size(), std::size(hostile));
    for (const auto& h : hostile) {
        const auto at = Positions(first.console, {h.reason});
        EXPECT_GE(at[0], 0) << h.name;
    }
    EXPECT_TRUE(cacheAfterHostile.empty());
    EXPECT_EQ(opened, "levelId_30");
    EXPECT_TRUE(fs::exists(data.Path() / "google" / "pkg-animals-v1.json"));
    EXPECT_FALSE(ContentTest::FilesUnder(data.Path() / "BundleCache").empty());

    // The next start, with the stand-in gone: the cached record and bundle serve.
    standIn->server.reset();
    std::optional<std::string> again;
    const BootRun second = Boot(
        data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem&) { again = LoadAnimals(runtime, token); },
        content.Path());
    unsetenv(KVKit::WebRequests::DevServerUrlSetting);
    unsetenv("QUINTARA_BACKEND_CA_FILE");
    KVKit::WebRequests::SetHttpClient(nullptr);
    EXPECT_EQ(again, "levelId_30");
    // (The start-up's own package loads already ask for it: the backend cannot answer, the record
    // cached in the data folder serves.)
    EXPECT_GE(Positions(second.console, {"fetched metadata from (" + data.Path().string()})[0], 0);
    // No id token in the game's log.
    for (const auto& line : first.console) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

}  // namespace

namespace {

// What the end screen showed, frame by frame, from the win on: the first frame of each step.
struct EndScreenRun {
    int revealSteps = 0;  // distinct heights of the picture's mask
    int revealed = -1, timesShown = -1, starsCounted = -1, coinsArrived = -1;
    std::vector<std::string> starTexts;  // the star counter's texts in order, each once
    int counterLow = INT_MAX;            // the lowest value the coin counter showed
    int coinsInFlight = 0;               // the most coins on their way at once
    int coinsFirstSeen = -1;
    std::string time, best, reward;
};

EndScreenRun WatchEndScreen(Engine::Runtime& runtime, Quintara::Nonogram::NonogramEndGame& end, int newStars,
                            int balance) {
    EndScreenRun run;
    std::set<int> heights;
    auto* mask = FindObject("RevealMask");
    auto* times = end.resultsInfoGraphics->timerText->gameObject()->parent();
    auto* coinLayer = FindObject("CoinLayer");
    for (int frame = 0; frame < 6 * 60; ++frame) {
        runtime.Step(Engine::Testing::kFrame);
        if (mask) heights.insert(static_cast<int>(mask->rectTransform.sizeDelta.y));
        if (run.revealed < 0 && mask && mask->rectTransform.sizeDelta.y >= 479.0f) run.revealed = frame;
        if (run.timesShown < 0 && times->activeInHierarchy()) run.timesShown = frame;
        const std::string stars = end.topHudInfoGraphics->starCounter->text;
        if (run.starTexts.empty() || run.starTexts.back() != stars) run.starTexts.push_back(stars);
        if (run.starsCounted < 0 && stars == std::to_string(newStars)) run.starsCounted = frame;
        if (coinLayer && coinLayer->childCount() > 0) {
            run.coinsInFlight = std::max(run.coinsInFlight, coinLayer->childCount());
            if (run.coinsFirstSeen < 0) run.coinsFirstSeen = frame;
        }
        if (end.currencyHolder) {
            run.counterLow = std::min(run.counterLow, end.currencyHolder->CurrentValue());
            if (run.coinsArrived < 0 && end.currencyHolder->CurrentValue() == balance) run.coinsArrived = frame;
        }
    }
    run.revealSteps = static_cast<int>(heights.size());
    run.time = end.resultsInfoGraphics->timerText->text;
    run.best = end.resultsInfoGraphics->timerRecordText->Text->text;
    run.reward = end.rewardValueText->text;
    return run;
}

// Waits until the puzzle scene plays the level (a new scene, when another level was open).
NonogramScene::Parts WaitForLevel(Engine::Runtime& runtime, const std::string& levelId) {
    runtime.RunUntil(
        [&] {
            const auto p = NonogramScene::Find();
            return p.board && p.board->IsBuilt() && p.screen && p.screen->Board() && p.screen->Board()->LevelConfig() &&
                   p.screen->Board()->LevelConfig()->Id == levelId && p.screen->Board()->IsTimerRunning();
        },
        900);
    return NonogramScene::Find();
}

// Paints every run of the level's rows with the mouse, as a player who knows the answer.
void Solve(Engine::Runtime& runtime, Engine::UiSystem& ui, const NonogramScene::Parts& parts) {
    for (const auto& [y, x0, x1] : RowRuns(*parts.screen->Board()->LevelConfig()))
        MouseDrag(runtime, ui, parts, {x0, y}, {x1, y});
}

TEST(BootTest, WinningAnEasyLevelPlaysTheEndScreenInOrderAndItsButtonsOpenTheNextLevelAndTheLevelSelection) {
    using Quintara::Campaign::IClassicCampaignProgression;
    using Quintara::Nonogram::NonogramEndGame;
    using Quintara::ServiceLocator::GameServices;
    Engine::Testing::TempDir data;
    EndScreenRun first;
    int reward = 0, balanceBefore = 0, balanceAfter = 0, secondReward = 0, finalBalance = 0;
    std::string secondLevel, levelSelectPackage;
    Boot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto classic = GameServices::GetService<IClassicCampaignProgression>();
        ASSERT_TRUE(classic);
        auto easy = classic->GetPackageResourcesProvider("Easy");
        ASSERT_TRUE(easy);
        auto loadPack = easy->LoadPack();
        ASSERT_TRUE(runtime.RunUntil([&] { return loadPack.IsCompleted(); }, 240));
        // Opened over the tutorial's first level, which the new player's start opened.
        auto open = easy->GoToLevelScene(easy->LevelConfigs().front()->Id, classic);
        auto parts = WaitForLevel(runtime, "levelId_6");
        ASSERT_TRUE(parts.screen && parts.screen->Board()) << "the open puzzle scene did not open another level";
        ASSERT_EQ(parts.screen->Board()->LevelConfig()->Id, "levelId_6");
        const int starsBefore = classic->CurrentStars();
        balanceBefore = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        reward =
            Quintara::Economy::NonogramRewardLib::GetLevelReward(parts.screen->Board()->LevelConfig()->CellCount());
        ASSERT_GT(reward, 0);

        Engine::Testing::StepFrames(runtime, 3 * 60);  // a player takes a moment to look at the clues
        Solve(runtime, ui, parts);
        ASSERT_TRUE(parts.screen->LevelFinished()) << "the level was not won";
        auto* end = Engine::FindObjectOfType<NonogramEndGame>(true);
        ASSERT_TRUE(end);
        balanceAfter = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        first = WatchEndScreen(runtime, *end, starsBefore + 1, balanceAfter);
        EXPECT_TRUE(end->HasStarted());
        EXPECT_FALSE(end->IsNewBest()) << "a first completion has no best time to beat";
        EXPECT_FALSE(end->NewPackageWasUnlocked()) << "every player is VIP";
        EXPECT_EQ(first.starTexts.front(), std::to_string(starsBefore));
        // The coloured picture the content build made for the level, not its silhouette.
        ASSERT_TRUE(end->resultsInfoGraphics->animatedSolutionImage->sprite);
        EXPECT_GT(end->resultsInfoGraphics->animatedSolutionImage->sprite->GetTexture()->Width(), 5);

        // Next: the package's following level in the level screen.
        auto* next = FindObject("NextButton");
        ASSERT_TRUE(next);
        Click(runtime, ui, *next);
        parts = WaitForLevel(runtime, "levelId_7");
        ASSERT_TRUE(parts.screen && parts.screen->Board()) << "Next did not open the following level";
        secondLevel = parts.screen->Board()->LevelConfig()->Id;

        // Level select, after the second win: the request names the package and opens its level selection.
        secondReward =
            Quintara::Economy::NonogramRewardLib::GetLevelReward(parts.screen->Board()->LevelConfig()->CellCount());
        Solve(runtime, ui, parts);
        ASSERT_TRUE(parts.screen->LevelFinished());
        Engine::Testing::StepFrames(runtime, 5 * 60);
        auto* levels = FindObject("LevelSelectButton");
        ASSERT_TRUE(levels);
        Click(runtime, ui, *levels);
        ASSERT_TRUE(runtime.RunUntil([] { return Engine::SceneManager::IsSceneLoaded("LevelSelect"); }, 240));
        auto loader = GameServices::GetService<Quintara::SceneManagement::ISceneLoader>();
        auto args =
            loader->GetSceneArguments<Quintara::Campaign::LevelSelectSceneArguments>("level-select", "LevelSelect");
        if (args && args->PackageResourcesProvider) levelSelectPackage = args->PackageResourcesProvider->Id;
        finalBalance = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the credit store's save delay
    });

    // In order: the picture in steps, the times, the stars counted up, the coins at the counter.
    EXPECT_GE(first.revealSteps, 5) << "the picture was not revealed in steps";
    EXPECT_GE(first.revealed, 0);
    EXPECT_GT(first.timesShown, first.revealed);
    EXPECT_GT(first.starsCounted, first.timesShown);
    EXPECT_GT(first.coinsFirstSeen, first.starsCounted);
    EXPECT_GT(first.coinsArrived, first.coinsFirstSeen);
    EXPECT_GE(first.coinsInFlight, 1) << "no coins flew to the counter";
    EXPECT_EQ(first.counterLow, balanceAfter - reward) << "the counter starts without the level's coins";
    EXPECT_EQ(balanceAfter, balanceBefore + reward);
    EXPECT_EQ(first.reward, "+" + std::to_string(reward));
    EXPECT_FALSE(first.time.empty());
    EXPECT_NE(first.best.find(first.time), std::string::npos) << first.best << " vs " << first.time;
    EXPECT_EQ(secondLevel, "levelId_7");
    EXPECT_EQ(levelSelectPackage, "Easy");

    // Stored: both levels completed with their times, and the coins of both.
    for (const char* id : {"levelId_6", "levelId_7"}) {
        const auto row = QueryRow(
            data.Path() / "GamePersistence.db",
            std::string("SELECT Completed, FastestTimeInSeconds FROM LevelProgressDao WHERE Id = '") + id + "'");
        ASSERT_EQ(row.size(), 2u) << id;
        EXPECT_EQ(row[0], "1") << id;
        EXPECT_LT(std::stoi(row[1]), 3600) << id;
    }
    const auto saved =
        QueryRow(data.Path() / "KVDatabase.db", "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(finalBalance, balanceAfter + secondReward);
    const std::string coins = "\"kCreditSoftCurrency\":" + std::to_string(finalBalance);
    const auto at = saved[0].find(coins);
    ASSERT_NE(at, std::string::npos) << "the coins earned were not stored: " << saved[0];
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(saved[0][at + coins.size()]))) << saved[0];
}

}  // namespace

namespace {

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

std::string Progress(const std::string& packageId) {
    auto* active = dynamic_cast<ActivePackageMapButtonGraphics*>(MapButton(packageId));
    return active && active->progressionText.Get() ? active->progressionText->text : "(no active button)";
}

PackageStatus StatusOf(const std::string& packageId) {
    auto* button = MapButton(packageId);
    return button ? button->packageStatus : PackageStatus::Locked;
}

}  // namespace map_e2e

TEST(BootTest, TheReturningPlayersMapOpensEasyAndCrownsItWhenItsLastLevelIsWon) {
    using namespace map_e2e;
    using OstrelLocalization::UI::Localization;
    Engine::Testing::TempDir data, pictures;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : pictures.Path();

    // A first start ends in the tutorial package, which the player finishes.
    Boot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        auto classic = GameServices::GetService<IClassicCampaignProgression>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        ASSERT_TRUE(classic && database);
        auto tutorial = classic->GetPackageResourcesProvider("First_Steps");
        ASSERT_TRUE(tutorial && tutorial->PackageConfig());
        Complete(*classic, *database, "First_Steps", tutorial->PackageConfig()->LevelIds);
        runtime.Step(Engine::Testing::kFrame);
    });

    Engine::SdlRenderer* screen = nullptr;
    std::vector<std::string> unlocked;
    std::vector<std::string> shotsTaken;
    int mediumCount = 0;
    auto shoot = [&](Engine::Runtime& runtime, Engine::UiSystem& ui, const std::string& name) {
        for (const char* language : {"en", "de"}) {
            Localization::SetCurrentLanguage(language);
            Engine::Testing::StepFrames(runtime, 2);
            const auto file = out / (name + "-" + language + ".png");
            screen->RequestScreenshot(file);
            ui.SetRedrawNeeded();
            runtime.Step(Engine::Testing::kFrame);
            EXPECT_TRUE(screen->ScreenshotWritten()) << file;
            shotsTaken.push_back(file.string());
        }
        Localization::SetCurrentLanguage("en");
    };
    const BootRun run = Boot(
        data.Path(),
        [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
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

            // A tap on Easy opens its level selection (a stand-in while the game has none).
            using Quintara::Campaign::LevelSelectSceneArguments;
            if (!Engine::SceneManager::HasScene(LevelSelectSceneArguments::BundleName,
                                                LevelSelectSceneArguments::SceneName))
                Engine::SceneManager::RegisterScene(
                    LevelSelectSceneArguments::BundleName, LevelSelectSceneArguments::SceneName,
                    [](Engine::Scene& scene) {
                        scene.CreateRoot("LevelSelectStandIn")->AddComponent<Engine::Canvas>();
                    });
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

            // The landing flow flies Easy's crown to the counter.
            auto* tween = map->packageCompletedTween.Get();
            ASSERT_TRUE(tween);
            EXPECT_TRUE(tween->IsRunning());
            Engine::Testing::RunUntilAnswered(
                runtime, [&] { return tween->CrownIcon->gameObject()->activeSelf(); }, 300);
            Engine::Testing::StepFrames(runtime, 20);
            shoot(runtime, ui, "map-crown-flight");
            Engine::Testing::RunUntilAnswered(
                runtime, [&] { return !tween->IsRunning(); }, 600);
            EXPECT_FALSE(tween->IsRunning());
            EXPECT_FALSE(tween->CrownIcon->gameObject()->activeSelf());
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
        },
        QUINTARA_BUILT_CONTENT_DIR, &screen);
    ASSERT_EQ(run.firstScene, "MapClassic");
    EXPECT_EQ(unlocked, std::vector<std::string>{"Easy"});
    EXPECT_EQ(QueryRow(data.Path() / "GamePersistence.db", "SELECT Completed FROM PackProgressDao WHERE Id = 'Easy'"),
              std::vector<std::string>{"1"});

    // The next start lands mid-way through Medium, with no crown to fly.
    const BootRun third = Boot(
        data.Path(),
        [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            auto* map = MapScenes::Find();
            ASSERT_TRUE(map);
            EXPECT_FALSE(map->HasUnlockedPackage());
            EXPECT_FALSE(map->packageCompletedTween->IsRunning());
            EXPECT_EQ(Progress("Medium"), "3/" + std::to_string(mediumCount));
            EXPECT_EQ(StatusOf("Easy"), PackageStatus::Completed);
            shoot(runtime, ui, "map-mid-campaign");
        },
        QUINTARA_BUILT_CONTENT_DIR, &screen);
    ASSERT_EQ(third.firstScene, "MapClassic");
    EXPECT_EQ(shotsTaken.size(), 8u);
}

TEST(BootTest, TheMapsDailyVipButtonGivesTheDaysCoinsOnceAndThenCountsDown) {
    using namespace map_e2e;
    using OstrelLocalization::UI::Localization;
    using Quintara::Economy::SoftCurrencyLib;
    Engine::Testing::TempDir data, pictures;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : pictures.Path();

    Boot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        auto classic = GameServices::GetService<IClassicCampaignProgression>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        ASSERT_TRUE(classic && database);
        auto tutorial = classic->GetPackageResourcesProvider("First_Steps");
        ASSERT_TRUE(tutorial && tutorial->PackageConfig());
        Complete(*classic, *database, "First_Steps", tutorial->PackageConfig()->LevelIds);
        runtime.Step(Engine::Testing::kFrame);
    });

    Engine::SdlRenderer* screen = nullptr;
    int before = -1, afterGrant = -1, afterSecond = -1, amount = 0;
    const BootRun run = Boot(
        data.Path(),
        [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            auto vip = GameServices::GetService<Quintara::Vip::IVipService>();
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
            EXPECT_EQ(label->text, Quintara::MapWidgets::VipDailyRewardGraphics::FormatRemaining(
                                       vip->GetRemainingTimeForDailyReward()));

            // Shots of the map behind the popup's close, with the countdown on the button.
            Engine::SceneManager::UnloadSceneAsync(Quintara::Constants::SceneNames::PopupVipEarnedCoins);
            Engine::Testing::StepFrames(runtime, 30);
            for (const char* language : {"en", "de"}) {
                Localization::SetCurrentLanguage(language);
                Engine::Testing::StepFrames(runtime, 2);
                const auto file = out / (std::string("map-vip-countdown-") + language + ".png");
                screen->RequestScreenshot(file);
                ui.SetRedrawNeeded();
                runtime.Step(Engine::Testing::kFrame);
                EXPECT_TRUE(screen->ScreenshotWritten()) << file;
            }
            Localization::SetCurrentLanguage("en");

            // A second press the same day explains the wait and gives nothing.
            Tap(runtime, ui, *button);
            Engine::Testing::StepFrames(runtime, 120);
            afterSecond = SoftCurrencyLib::GetCurrentSoftCurrency();
            EXPECT_TRUE(FindObject("Timer"));
            Engine::Testing::StepFrames(runtime, 11 * 60);  // past the store's 10-second save delay
        },
        QUINTARA_BUILT_CONTENT_DIR, &screen);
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

namespace {

// The value of a recorded parameter as text: the text, or the number as the facade's log prints it.
std::string ValueOf(const Quintara::Analytics::AnalyticsRecorder::Record& record, const std::string& key) {
    for (const auto& p : record.parameters)
        if (p.parameterKey == key) return p.Text() ? *p.Text() : KVKit::TextFormat::Format("{0}", *p.Number());
    return "<none>";
}

}  // namespace

// A level of a non-tutorial package played to its win with the mouse, one cell crossed on the way:
// the level's records as the analytics facade was handed them, then the statistics row in the game
// database and the records' preferences in the framework database, read after the run.
TEST(BootTest, WinningTheFirstLevelOfEasyRecordsItsLevelEventsAndItsPlayStatistics) {
    using Quintara::Analytics::AnalyticsRecorder;
    using Quintara::Campaign::IClassicCampaignProgression;
    using Quintara::ServiceLocator::GameServices;
    Engine::Testing::TempDir data;
    auto recorder = std::make_shared<AnalyticsRecorder>();
    std::string dlc;
    int picture = 0, reward = 0;
    Boot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto classic = GameServices::GetService<IClassicCampaignProgression>();
        ASSERT_TRUE(classic);
        auto easy = classic->GetPackageResourcesProvider("Easy");
        ASSERT_TRUE(easy && easy->PackageConfig() && !easy->PackageConfig()->DependentAssetBundles.empty());
        dlc = easy->PackageConfig()->DependentAssetBundles.front();
        auto loadPack = easy->LoadPack();
        ASSERT_TRUE(runtime.RunUntil([&] { return loadPack.IsCompleted(); }, 240));
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(recorder);
        auto open = easy->GoToLevelScene(easy->LevelConfigs().front()->Id, classic);
        auto parts = WaitForLevel(runtime, "levelId_6");
        ASSERT_TRUE(parts.screen && parts.screen->Board());
        const auto& level = *parts.screen->Board()->LevelConfig();
        reward = Quintara::Economy::NonogramRewardLib::GetLevelReward(level.CellCount());
        std::optional<std::pair<int, int>> empty;
        for (int y = 0; y < level.Height() && !empty; ++y)
            for (int x = 0; x < level.Width() && !empty; ++x) {
                if (!level.Solution.Get(x, y)) empty = std::make_pair(x, y);
            }
        for (bool painted : level.Solution.values) picture += painted;
        ASSERT_TRUE(empty);

        Engine::Testing::StepFrames(runtime, 2 * 60);
        parts.screen->SetSelectedTool(Quintara::Nonogram::NonogramToolButtons::Cross);
        MouseDrag(runtime, ui, parts, *empty, *empty);
        parts.screen->SetSelectedTool(Quintara::Nonogram::NonogramToolButtons::Pencil);
        Solve(runtime, ui, parts);
        ASSERT_TRUE(parts.screen->LevelFinished()) << "the level was not won";
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the framework database's save delays
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(nullptr);
    });

    // The level's records and the statistics' events; the screen and the coins' records aside.
    std::vector<AnalyticsRecorder::Record> events;
    std::vector<std::string> names;
    for (const auto& e : recorder->OfKind(AnalyticsRecorder::Kind::Event)) {
        if (e.name.rfind("game_level_", 0) != 0 && e.name.rfind("consecutive_activity_", 0) != 0 &&
            e.name.find("_cross_used") == std::string::npos)
            continue;
        events.push_back(e);
        names.push_back(e.name + (e.platforms == std::vector<std::string>{"Amplitude"} ? " A" : ""));
    }
    ASSERT_EQ(names, (std::vector<std::string>{"game_level_started", "game_level_started A", "game_level_finished",
                                               "game_level_finished A"}))
        << "the install's first day was reported when the boot opened its first level, before";
    const auto& started = events[0];
    EXPECT_EQ(ValueOf(started, "level_order"), "000");
    EXPECT_EQ(ValueOf(started, "pack_order"), "001");
    EXPECT_EQ(ValueOf(started, "pack_name"), "Easy");
    EXPECT_EQ(ValueOf(started, "attempt"), "1");
    EXPECT_EQ(ValueOf(started, "is_first_time"), "1");
    EXPECT_EQ(ValueOf(started, "tile_objective"), std::to_string(picture));
    const auto& finished = events[2];
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"game_level_id", "000"},
                                                          {"pack_number", "001"},
                                                          {"game_level_type", "Easy"},
                                                          {"game_level_uid", "levelId_6"},
                                                          {"attempt", "1"},
                                                          {"dlc_id", dlc},
                                                          {"did_win", "1"},
                                                          {"is_new_best", "1"},
                                                          {"is_first_time", "1"},
                                                          {"did_quit", "0"},
                                                          {"x_used", "1"},
                                                          {"x_total", "1"},
                                                          {"painted_tiles", std::to_string(picture)},
                                                          {"painted_total", std::to_string(picture)},
                                                          {"tile_objective", std::to_string(picture)},
                                                          {"mistakes", "0"},
                                                          {"skipped_level", "0"},
                                                          {"nonogram_game_mode", "Default"}})
        EXPECT_EQ(ValueOf(finished, key), value) << key;
    EXPECT_GT(std::stod(ValueOf(finished, "seconds_used")), 0.0);
    const auto& product = events[3];
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"pack_name", "Easy"},
                                                          {"pack_order", "1"},
                                                          {"level_name", "6"},
                                                          {"level_order", "100"},
                                                          {"level_order_in_pack", "0"},
                                                          {"level_started_count", "1"},
                                                          {"level_finished_count", "1"},
                                                          {"is_first_time_in_progression", "1"},
                                                          {"track_type", "Classic"},
                                                          {"is_last_in_pack", "0"},
                                                          {"softcurrency_earned", std::to_string(reward)},
                                                          {"inserted_xtile_count", "1"},
                                                          {"level_cleared_count", "0"}})
        EXPECT_EQ(ValueOf(product, key), value) << key;
    EXPECT_EQ(ValueOf(product, "game_activity_id"), ValueOf(events[1], "game_activity_id"));
    EXPECT_EQ(ValueOf(product, "game_activity_id").size(), 36u);

    const auto statistics = QueryRow(
        data.Path() / "GamePersistence.db",
        "SELECT Id, CrossUsageCounter, FirstGameDateTimespan, LastConsecutiveDayLogged FROM NonogramStatisticsDao");
    ASSERT_EQ(statistics.size(), 4u) << "the statistics row is stored";
    EXPECT_EQ(statistics[0], "1");
    EXPECT_EQ(statistics[1], "1") << "the one crossed cell";
    EXPECT_GT(std::stoll(statistics[2]), 1'700'000'000);
    EXPECT_LE(std::stoll(statistics[3]) - std::stoll(statistics[2]), 1) << "day 0 reported at the first opening";
    const fs::path framework = data.Path() / "KVDatabase.db";
    EXPECT_EQ(QueryRow(framework, "SELECT data FROM KVUserPrefs WHERE id = 'levelId_6_LevelFinishedCount'"),
              (std::vector<std::string>{"1"}));
    EXPECT_EQ(QueryRow(framework, "SELECT data FROM KVUserPrefs WHERE id = 'MaxLevelOrderPlayedKey'"),
              (std::vector<std::string>{"1"}));
    EXPECT_EQ(QueryRow(framework, "SELECT COUNT(*) FROM KVUserPrefs WHERE id = 'PackEasyStartedDateTime'"),
              (std::vector<std::string>{"1"}))
        << "a first-attempt win of the package's first level registers its start";
}

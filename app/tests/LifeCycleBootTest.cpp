// End to end: the window's life cycle and a kill, on the real boot. A focus loss pushed into SDL's
// event queue reaches the level's save points through the engine's own event path; a game killed
// outright (no quit, no destructors) about a second after its last move has kept the moves.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/BootHarness.h"
#include "app/tests/GameProcess.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "economy/CreditsReasons.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/HostileFiles.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "puzzle/save/NonogramBoardPersistence.h"
#include "puzzle/scene/NonogramCellGraphics.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using Quintara::Nonogram::NonogramBoardPersistence;
using Quintara::Nonogram::NonogramCellState;
using Quintara::Nonogram::NonogramScene;
using Quintara::ServiceLocator::GameServices;

// Enough game time for any save a change armed to have gone out.
constexpr int kPastTheSaveDelay = 72;  // 1.2 s of frames

using BootHarness::FindObject;

bool MapArrived() {
    return Engine::SceneManager::IsSceneLoaded("MapClassic") &&
           !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition");
}

bool PlayBegan() {
    const auto parts = NonogramScene::Find();
    return parts.board && parts.board->IsBuilt() && parts.screen && parts.screen->Board() &&
           parts.screen->Board()->IsTimerRunning();
}

// A new player's first level, its tutorial skipped with its button and confirmed, then left alone
// until any save the skip armed has gone out.
NonogramScene::Parts PlayTheFirstLevel(Engine::Runtime& runtime, Engine::UiSystem& ui) {
    EXPECT_TRUE(runtime.RunUntil(PlayBegan, 600)) << "the level screen never began the play";
    EXPECT_TRUE(runtime.RunUntil([] { return FindObject("SkipTutorialButton") != nullptr; }, 120));
    if (auto* skip = FindObject("SkipTutorialButton")) BootHarness::Click(runtime, ui, *skip);
    EXPECT_TRUE(runtime.RunUntil([] { return FindObject("ConfirmButton") != nullptr; }, 240)) << "no confirmation";
    Engine::Testing::StepFrames(runtime, 30);  // the popup opens
    if (auto* confirm = FindObject("ConfirmButton")) BootHarness::Click(runtime, ui, *confirm);
    EXPECT_TRUE(runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupSkipTutorial"); }, 240));
    Engine::Testing::StepFrames(runtime, kPastTheSaveDelay);
    return NonogramScene::Find();
}

// The first `count` cells of the level's picture, row by row: painting them does not win it.
std::vector<std::pair<int, int>> PictureCells(const Quintara::Nonogram::BaseLevelConfig& level, int count) {
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y < level.Height(); ++y)
        for (int x = 0; x < level.Width(); ++x)
            if (level.Solution.Get(x, y) && static_cast<int>(cells.size()) < count) cells.emplace_back(x, y);
    return cells;
}

// A press and release of the mouse on a cell, as the desktop window delivers them.
void Tap(Engine::Runtime& runtime, Engine::UiSystem& ui, const NonogramScene::Parts& parts, std::pair<int, int> cell) {
    BootHarness::MouseDrag(runtime, ui, parts, cell, cell);
}

// The saved grid of the first level in the game database; empty without a row.
std::string SavedGrid(const fs::path& data) {
    const auto row = BootHarness::QueryRow(data / "GamePersistence.db",
                                           "SELECT GridState FROM LevelSaveStateDao WHERE Id = 'levelId_1'");
    return row.empty() ? std::string() : row[0];
}

std::string SavedCredits(const fs::path& data) {
    const auto row =
        BootHarness::QueryRow(data / "KVDatabase.db", "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'");
    return row.empty() ? std::string() : row[0];
}

void PushWindowEvent(Uint8 event) {
    auto* renderer = dynamic_cast<Engine::SdlRenderer*>(BootHarness::currentRenderer);
    ASSERT_TRUE(renderer && renderer->Window()) << "only a boot with a window reads window events";
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(renderer->Window());
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The window loses the focus a few frames after the last move, long before the change's own save:
// the level writes its row and opens the pause popup, its clock stops, and the credit store writes
// the coins it would otherwise keep for ten seconds. Getting the focus back leaves the popup for the
// player to close; a minimise after more play writes the new move at once.
TEST(LifeCycleBootTest, AFocusLossFromTheWindowSavesTheBoardAndTheCoinsAndOpensThePausePopup) {
    using Quintara::Economy::SoftCurrencyLib;
    Engine::Testing::TempDir data;
    BootHarness::Boot<Engine::SdlRenderer>(
        data.Path(), {.title = "lifecycle"}, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            const auto parts = PlayTheFirstLevel(runtime, ui);
            ASSERT_TRUE(parts.screen && parts.screen->Board() && parts.board);
            auto& board = *parts.screen->Board();
            const auto cells = PictureCells(*board.LevelConfig(), 3);
            ASSERT_EQ(cells.size(), 3u);
            Tap(runtime, ui, parts, cells[0]);
            Tap(runtime, ui, parts, cells[1]);
            ASSERT_EQ(board.Cell(cells[1].first, cells[1].second).State(), NonogramCellState::Painted);
            const std::string grid = NonogramBoardPersistence::SerializeGrid(board.Cells());
            ASSERT_NE(SavedGrid(data.Path()), grid) << "the moves were written before any save point";
            SoftCurrencyLib::AwardSoftCurrency(25, Quintara::Economy::CreditsReasons::QATools);
            const std::string coins =
                "\"kCreditSoftCurrency\":" + std::to_string(SoftCurrencyLib::GetCurrentSoftCurrency());
            ASSERT_EQ(SavedCredits(data.Path()).find(coins), std::string::npos);

            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            runtime.Step(Engine::Testing::kFrame);
            EXPECT_EQ(SavedGrid(data.Path()), grid) << "the focus loss did not save the board";
            EXPECT_NE(SavedCredits(data.Path()).find(coins), std::string::npos) << SavedCredits(data.Path());
            EXPECT_TRUE(runtime.RunUntil([] { return Engine::SceneManager::IsSceneLoaded("PopupPause"); }, 120))
                << "no pause popup";
            EXPECT_FALSE(board.IsTimerRunning()) << "the level's clock runs on in the background";

            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
            Engine::Testing::StepFrames(runtime, 30);
            EXPECT_TRUE(Engine::SceneManager::IsSceneLoaded("PopupPause"));
            EXPECT_FALSE(board.IsTimerRunning());

            // The player resumes from the popup, paints once more and minimises the window.
            ui.Input().InjectBackKey();
            ASSERT_TRUE(runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupPause"); }, 240));
            ASSERT_TRUE(runtime.RunUntil([&] { return board.IsTimerRunning(); }, 60));
            Tap(runtime, ui, parts, cells[2]);
            const std::string later = NonogramBoardPersistence::SerializeGrid(board.Cells());
            ASSERT_NE(later, grid);
            PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
            PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            runtime.Step(Engine::Testing::kFrame);
            EXPECT_EQ(SavedGrid(data.Path()), later) << "the minimise did not save the board";
            EXPECT_FALSE(board.IsTimerRunning());
        });
}

// The killed game of the test below, run as a process of its own: it plays two moves, lets 1.2 s
// of game time pass and then kills itself, so that neither a quit nor a destructor saves anything.
// It leaves the grid it played and the one saved right after the moves in `report`.
[[noreturn]] void PlayThenGetKilled(const fs::path& data, const fs::path& report) {
    BootHarness::Boot(data, {.title = "killed"}, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        const auto parts = PlayTheFirstLevel(runtime, ui);
        ASSERT_TRUE(parts.screen && parts.screen->Board() && parts.board);
        auto& board = *parts.screen->Board();
        for (const auto& cell : PictureCells(*board.LevelConfig(), 2)) Tap(runtime, ui, parts, cell);
        const std::string savedAtOnce = SavedGrid(data);
        Engine::Testing::StepFrames(runtime, kPastTheSaveDelay);
        std::ofstream(report) << NonogramBoardPersistence::SerializeGrid(board.Cells()) << "\n" << savedAtOnce << "\n";
        ::raise(SIGKILL);
    });
    ::_exit(3);  // the boot or the play failed before the kill
}

constexpr const char* kKilledGameVariable = "QUINTARA_TEST_KILLED_GAME_DATA";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text)
        if (c == '\n')
            lines.push_back(std::exchange(line, {}));
        else
            line += c;
    return lines;
}

// A desktop promises no pause before the end (kill -9, a crash, a power cut): a game killed about a
// second after its last move has written the moves, and the next start shows them.
TEST(LifeCycleBootTest, AGameKilledASecondAfterItsLastMovesShowsThemAtTheNextStart) {
    if (const char* scratch = std::getenv(kKilledGameVariable))
        PlayThenGetKilled(fs::path(scratch) / "data", fs::path(scratch) / "report.txt");

    Engine::Testing::TempDir scratch;
    const fs::path data = scratch / "data";
    // The test program itself, started again to play the killed game; its own test main's temporary
    // folders go into the scratch folder, which outlives the kill.
    fs::create_directories(scratch / "tmp");
    BootHarness::ChildProcess game(
        BootHarness::CurrentTestAgain(),
        BootHarness::ChildEnvironment(
            {std::string(kKilledGameVariable) + "=" + scratch.Path().string(), "TMPDIR=" + (scratch / "tmp").string()}),
        scratch / "killed.txt");
    const auto status = game.WaitStatus(std::chrono::seconds(600));
    ASSERT_TRUE(status) << "the killed game never ended\n" << game.Output();
    ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL)
        << "the game did not reach its kill (status " << *status << ")\n"
        << game.Output();
    const auto report = Lines(Engine::Testing::FileText(scratch / "report.txt"));
    ASSERT_EQ(report.size(), 2u) << game.Output();
    const std::string& played = report[0];
    EXPECT_NE(report[1], played) << "the moves were written as they were made, not a second later";
    EXPECT_EQ(SavedGrid(data), played) << "the killed game's moves are not in its database";

    // The next start is a returning player's: the map, from which the player opens the level.
    BootHarness::Boot(
        data, {.title = "after the kill", .arrived = MapArrived}, [&](Engine::Runtime& runtime, Engine::UiSystem&) {
            auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
            ASSERT_TRUE(classic);
            auto firstSteps = classic->GetPackageResourcesProvider("First_Steps");
            ASSERT_TRUE(firstSteps);
            auto loadPack = firstSteps->LoadPack();
            ASSERT_TRUE(runtime.RunUntil([&] { return loadPack.IsCompleted(); }, 240));
            auto open = firstSteps->GoToLevelScene("levelId_1", classic);
            ASSERT_TRUE(runtime.RunUntil(PlayBegan, 600)) << "the level screen never began the play";
            const auto parts = NonogramScene::Find();
            const auto& board = *parts.screen->Board();
            ASSERT_EQ(board.LevelConfig()->Id, "levelId_1");
            EXPECT_EQ(NonogramBoardPersistence::SerializeGrid(board.Cells()), played);
            for (const auto& [x, y] : PictureCells(*board.LevelConfig(), 2)) {
                EXPECT_EQ(board.Cell(x, y).State(), NonogramCellState::Painted) << x << "," << y;
                EXPECT_EQ(parts.board->Cell(x, y)->visualState(), NonogramCellState::Painted) << x << "," << y;
            }
        });
}

}  // namespace

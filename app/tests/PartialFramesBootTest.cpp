// End to end with the UI system's own check of partial frames: on the software path a frame that
// redraws only the regions whose graphics changed is drawn again whole, and every pixel where the
// two differ is logged as an error. A level is played through on the real boot (the cross tool's
// drags, the zoom control and the wheel, the how-to popup turning its pages, every clue turning
// satisfied under taps and drags, the end screen playing to rest); no frame of it may differ.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/PackageResourcesProvider.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramCell.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/scene/NonogramZoomScrollView.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/tutorial/TutorialPageGraphics.h"

namespace {

using BootHarness::Click;
using BootHarness::FindObject;
using Quintara::Nonogram::NonogramCellState;

constexpr const char* kMismatch = "A partial frame left";

// The check is read when the UI system is made: on for the boot of one test, off again after.
class PartialFrameCheck {
public:
    PartialFrameCheck() { setenv("QUINTARA_CHECK_PARTIAL_FRAMES", "1", 1); }
    ~PartialFrameCheck() { unsetenv("QUINTARA_CHECK_PARTIAL_FRAMES"); }
    PartialFrameCheck(const PartialFrameCheck&) = delete;
    PartialFrameCheck& operator=(const PartialFrameCheck&) = delete;
};

void PushWheel(float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<int>(notches);
    e.wheel.preciseY = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushMouseMotion(Engine::Vector2 screen) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(screen.x);
    e.motion.y = static_cast<int>(screen.y);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Off until the software renderer draws every piece of a texture from one copy in a frame and
// rounds a fill's edges as it rounds a picture's: today both leave pixels a whole frame draws
// otherwise (the bottom corners of sliced pictures, a row under the clue panel).
TEST(PartialFramesBootTest, APlayedLevelItsHowToPopupAndItsEndScreenDrawEveryPartialFrameAsAWholeFrameWould) {
    const PartialFrameCheck check;
    Engine::Testing::TempDir data;
    int partialFrames = 0;
    auto count = [&](Engine::UiSystem& ui) {
        const auto stats = ui.LastFrameStats();
        partialFrames += stats.drawn && !stats.whole;
    };
    const auto run = BootHarness::WatchedBoot<Engine::SdlRenderer>(data.Path(), [&](Engine::Runtime& runtime,
                                                                                    Engine::UiSystem& ui) {
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                runtime.Step(Engine::Testing::kFrame);
                count(ui);
            }
        };
        const auto [classic, easy] = BootHarness::LoadClassicPackage(runtime, "Easy");
        ASSERT_TRUE(easy);
        const auto levelId = easy->LevelConfigs().front()->Id;
        auto open = easy->GoToLevelScene(levelId, classic);
        auto parts = BootHarness::WaitForLevel(runtime, levelId);
        ASSERT_TRUE(parts.screen && parts.screen->Board() && parts.zoom);
        auto& board = *parts.screen->Board();
        const auto& solution = board.LevelConfig()->Solution;
        frames(60);

        // The cross tool: a tap and a drag over cells outside the picture (no life lost).
        auto* crossTool = FindObject("CrossTool");
        auto* pencilTool = FindObject("PencilTool");
        ASSERT_TRUE(crossTool && pencilTool);
        Click(runtime, ui, *crossTool);
        int crossed = 0;
        for (int y = 0; y < board.Height() && crossed < 2; ++y) {
            int x0 = -1, x1 = -1;
            for (int x = 0; x < board.Width(); ++x) {
                if (solution.Get(x, y)) {
                    if (x0 >= 0) break;
                    continue;
                }
                if (x0 < 0) x0 = x;
                x1 = x;
            }
            if (x0 < 0) continue;
            BootHarness::MouseDrag(runtime, ui, parts, {x0, y}, {crossed == 0 ? x0 : x1, y});
            count(ui);
            EXPECT_EQ(board.Cell(x0, y).State(), NonogramCellState::Crossed) << x0 << ", " << y;
            ++crossed;
            frames(20);
        }
        EXPECT_EQ(crossed, 2) << "no rows with cells outside the picture";
        Click(runtime, ui, *pencilTool);
        frames(10);

        // The zoom control in and out, then the wheel over the board and the control back to the whole board.
        auto* zoomButton = FindObject("ZoomButton");
        ASSERT_TRUE(zoomButton);
        Click(runtime, ui, *zoomButton);
        frames(30);
        EXPECT_GT(parts.zoom->Scale(), 1.0f);
        Click(runtime, ui, *zoomButton);
        frames(30);
        const auto& canvas = *parts.canvasRoot->GetComponent<Engine::Canvas>();
        PushMouseMotion(canvas.CanvasToScreen(parts.board->CellCanvasCenter(board.Width() / 2, board.Height() / 2)));
        for (int i = 0; i < 8; ++i) {
            PushWheel(1.0f);
            frames(1);
        }
        frames(20);
        EXPECT_GT(parts.zoom->Scale(), 1.0f) << "the wheel did not zoom in";
        for (int i = 0; i < 2 && parts.zoom->Scale() > 1.0f; ++i) {
            Click(runtime, ui, *zoomButton);
            frames(30);
        }
        ASSERT_FLOAT_EQ(parts.zoom->Scale(), 1.0f) << "the control did not bring the whole board back";

        // The how-to popup over the level: opened, a page turned, left.
        auto* help = FindObject("HelpButton");
        ASSERT_TRUE(help);
        Click(runtime, ui, *help);
        auto* howTo = BootHarness::WaitForOpen<Quintara::Tutorial::TutorialPageGraphics>(runtime);
        ASSERT_TRUE(howTo);
        frames(30);
        Click(runtime, ui, *howTo->buttonRight->gameObject());
        frames(30);
        Click(runtime, ui, *howTo->buttonLeave->gameObject());
        EXPECT_TRUE(runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupPagedTutorial"); }, 120));
        frames(30);

        // Every run painted by taps and drags (each clue turns satisfied), then the end screen to rest.
        for (const auto& [y, x0, x1] : BootHarness::RowRuns(*board.LevelConfig())) {
            BootHarness::MouseDrag(runtime, ui, parts, {x0, y}, {x1, y});
            count(ui);
            frames(5);
        }
        ASSERT_TRUE(parts.screen->LevelFinished());
        EXPECT_TRUE(Engine::FindObjectOfType<Quintara::Nonogram::NonogramEndGame>(true));
        frames(10 * 60);
    });
    EXPECT_GT(partialFrames, 20) << "the software path drew too few partial frames for the check to see";
    for (const auto& line : run.console)
        if (line.find(kMismatch) != std::string::npos) ADD_FAILURE() << line;
}

}  // namespace

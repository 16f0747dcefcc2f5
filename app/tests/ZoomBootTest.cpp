// End to end: a 20 x 20 level played zoomed in. The zoom control and the wheel zoom, a tap and a
// drag paint or cross exactly as on the whole board (the cells and the saved row), the board moves
// by a drag on its clues and by the middle button and never past its edges, every clue number of
// the lines in view stays drawn, readable, and the undo button offers nothing the lives rule
// refuses.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/PackageConfig.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramCell.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "puzzle/save/NonogramBoardPersistence.h"
#include "puzzle/scene/ClassicNonogramClueHolderGraphics.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/scene/NonogramZoomScrollView.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/testsupport/FramePixels.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::FindObject;
using Quintara::Nonogram::NonogramCellState;
using Quintara::Nonogram::NonogramScene;
using State = NonogramCellState;

// Stepped through before the saved row is read; with fewer frames the database could still hold
// the row from before the last moves.
constexpr int kPastTheSaveDelay = 72;  // 1.2 s of frames

// When the environment variable is set the pictures go to that folder and can be looked at after
// the run; otherwise they go to the temporary folder passed in.
fs::path ShotFolder(const Engine::Testing::TempDir& fallback) {
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    return shots ? fs::path(shots) : fallback.Path();
}

// The tolerance widens the outer rectangle on each side, so that rounding in the layout does not
// count as a cut. With an outer x range of 0 to 100, an inner one of -0.4 to 100.4 passes and one
// reaching 100.6 fails.
bool Inside(const Engine::Rect& outer, const Engine::Rect& inner, float tolerance = 0.5f) {
    return inner.x >= outer.x - tolerance && inner.y >= outer.y - tolerance &&
           inner.xMax() <= outer.xMax() + tolerance && inner.yMax() <= outer.yMax() + tolerance;
}
// Strict on all four sides and without tolerance: a point on the very edge counts as outside.
bool Inside(const Engine::Rect& r, Engine::Vector2 v) {
    return v.x > r.x && v.x < r.xMax() && v.y > r.y && v.y < r.yMax();
}

// Asked for anew at each use, in canvas units. If the object has no canvas rectangle a default one
// is returned.
Engine::Rect ViewOf(const NonogramScene::Parts& parts) {
    return Engine::RectLayout::CanvasRectOf(*parts.zoom->gameObject()).value_or(Engine::Rect{});
}

// The numbers of every clue whose line shows whole in the view: each must lie whole inside the
// view (so neither the mask nor the bars cut it). The faults found, and how many numbers were seen.
std::vector<std::string> ClueFaults(const NonogramScene::Parts& parts, int* seen = nullptr) {
    std::vector<std::string> faults;
    const Engine::Rect view = ViewOf(parts);
    const auto& board = *parts.screen->Board();
    auto& clues = parts.board->CluesViews();
    int numbers = 0;
    auto check = [&](const Quintara::Nonogram::ClassicNonogramClueHolderGraphics* holder, const std::string& line) {
        // Takes every number of one line, so a clue with three numbers can give up to three
        // faults, each naming its line.
        for (const auto& number : holder->Segments()) {
            const auto rect = Engine::RectLayout::CanvasRectOf(*number.text->gameObject());
            // Counted before the test, so cut numbers are included. The callers compare this count
            // with a minimum, because an empty fault list would also come from a view in which no
            // line was looked at.
            ++numbers;
            // A number without a rectangle is a fault too, not something to pass over.
            if (!rect || !Inside(view, *rect))
                faults.push_back(line + " number " + number.text->text + " is cut by the view's edge");
        }
    };
    // A line's extent across the strip: its holder's, which is its cells'.
    for (int x = 0; x < board.Width(); ++x) {
        auto* holder = clues.ColumnHolders[static_cast<std::size_t>(x)];
        const auto rect = Engine::RectLayout::CanvasRectOf(*holder->gameObject());
        // Only the x range decides whether a column is in view, and there is no tolerance: a
        // column that the view's side cuts even slightly is skipped, since its numbers may rightly
        // be cut. Its numbers are then tested in both directions.
        if (rect && rect->x >= view.x && rect->xMax() <= view.xMax()) check(holder, "column " + std::to_string(x));
    }
    for (int y = 0; y < board.Height(); ++y) {
        auto* holder = clues.RowHolders[static_cast<std::size_t>(y)];
        const auto rect = Engine::RectLayout::CanvasRectOf(*holder->gameObject());
        // The same rule turned round: a row counts as in view by its y range alone.
        if (rect && rect->y >= view.y && rect->yMax() <= view.yMax()) check(holder, "row " + std::to_string(y));
    }
    // Overwritten, not added to, so the test can pass the same variable to one call after another.
    if (seen) *seen = numbers;
    return faults;
}

// The height in screen pixels of the ink of a clue number in a screenshot: the rows of its
// rectangle holding pixels much darker than the strip.
int DigitHeight(const Engine::PixelBuffer& shot, const Engine::Canvas& canvas, Engine::GameObject& text) {
    const auto rect = Engine::RectLayout::CanvasRectOf(text);
    if (!rect) return 0;
    // Two opposite corners are converted, and the smaller and larger values are sorted out below,
    // so the result does not depend on which way the y axis runs on the canvas and on the screen.
    const auto a = canvas.CanvasToScreen({rect->x, rect->y});
    const auto b = canvas.CanvasToScreen({rect->xMax(), rect->yMax()});
    // The end is exclusive, and the added one takes in the last, partly covered pixel: a range
    // from 10.2 to 20.7 scans pixels 10 to 20.
    const int x0 = int(std::min(a.x, b.x)), x1 = int(std::max(a.x, b.x)) + 1;
    const int y0 = int(std::min(a.y, b.y)), y1 = int(std::max(a.y, b.y)) + 1;
    int top = -1, bottom = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto p = PixelTesting::PixelAt(shot, x, y);
            // The three channels together must stay under 330, an average of 110 each. A grey of
            // 100 gives 300 and counts as ink; a grey of 120 gives 360 and does not.
            if (p.r + p.g + p.b < 3 * 110) {
                if (top < 0) top = y;
                bottom = y;
                // One dark pixel is enough for the row. This leaves only the inner loop, and the
                // scan goes on with the next row.
                break;
            }
        }
    // Both ends are inclusive: ink from row 40 to row 51 is 12 pixels high. A rectangle without
    // ink gives 0.
    return top < 0 ? 0 : bottom - top + 1;
}

// The tallest digit height among the numbers of the clues in view (digits share one height).
int ClueDigitHeight(const fs::path& file, const NonogramScene::Parts& parts) {
    // The pixels come from the saved picture but the rectangles from the live objects, so call
    // this while the board still stands as it did when the picture was taken.
    const auto shot = PixelTesting::ReadPng(file);
    const auto& canvas = *parts.canvasRoot->GetComponent<Engine::Canvas>();
    const Engine::Rect view = ViewOf(parts);
    int tallest = 0;
    for (auto* holder : parts.board->CluesViews().ColumnHolders)
        for (const auto& number : holder->Segments()) {
            const auto rect = Engine::RectLayout::CanvasRectOf(*number.text->gameObject());
            // Numbers that are cut or out of view are left out, as their ink would measure too
            // short or lie outside the picture.
            if (rect && Inside(view, *rect))
                tallest = std::max(tallest, DigitHeight(shot, canvas, *number.text->gameObject()));
        }
    // Stays 0 if no column number is in view, which then fails the minimum heights in the test.
    return tallest;
}

// Whether a tap on the cell reaches it: its middle in the view and clear of the pinned clues.
bool Playable(const NonogramScene::Parts& parts, int x, int y) {
    const auto at = parts.board->CellCanvasCenter(x, y);
    const auto rows = Engine::RectLayout::CanvasRectOf(*parts.board->RowCluePanel());
    const auto columns = Engine::RectLayout::CanvasRectOf(*parts.board->ColumnCluePanel());
    // When zoomed, a cell's middle can lie in the view and still be under a clue strip, where a
    // press would land on the clues. A strip without a rectangle is taken to cover nothing.
    return Inside(ViewOf(parts), at) && !(rows && Inside(*rows, at)) && !(columns && Inside(*columns, at));
}

// A row with a blank run of two or three picture cells and one of cells outside the picture, all
// playable: correct marks, which cost no life.
struct Targets {
    // Runs are first and last column, both inclusive, so {4, 6} is three cells. A value of -1
    // means nothing was found.
    int y = -1;
    std::pair<int, int> paintRun{-1, -1};
    std::pair<int, int> crossRun{-1, -1};
};

Targets FindTargets(const NonogramScene::Parts& parts) {
    const auto& board = *parts.screen->Board();
    const auto& solution = board.LevelConfig()->Solution;
    auto run = [&](int y, bool picture) -> std::pair<int, int> {
        auto ok = [&](int x) {
            // The width test must come first: for x0 = 18 on a board 20 wide, the look at x0 + 2
            // asks for column 20, and the short circuit keeps that from reaching the solution or
            // the cells.
            return x < board.Width() && solution.Get(x, y) == picture && board.Cell(x, y).State() == State::Blank &&
                   Playable(parts, x, y);
        };
        for (int x0 = 0; x0 + 1 < board.Width(); ++x0) {
            if (!ok(x0) || !ok(x0 + 1)) continue;
            // The leftmost run wins and is cut at three cells: if 5, 6, 7 and 8 all fit, the
            // result is {5, 7}; if only 5 and 6 fit, {5, 6}. Two cells are the least the test can
            // use, since it taps the first and starts its drag on the second.
            return {x0, ok(x0 + 2) ? x0 + 2 : x0 + 1};
        }
        return {-1, -1};
    };
    for (int y = 0; y < board.Height(); ++y) {
        const Targets t{y, run(y, true), run(y, false)};
        // Both runs must be in the same row, because the test plays them with a single y. A row
        // with just one of them is passed over.
        if (t.paintRun.first >= 0 && t.crossRun.first >= 0) return t;
    }
    return {};
}

// Puts the event in SDL's own queue, unlike the injected pointer calls used for the clue drag. The
// position is in screen pixels, so canvas points must go through CanvasToScreen first.
void PushMouse(Uint32 type, Engine::Vector2 screen, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so only the member that belongs to the event type may be filled in;
    // the motion and button fields share the same memory.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = int(screen.x);
        e.motion.y = int(screen.y);
    } else {
        e.button.button = button;
        e.button.x = int(screen.x);
        e.button.y = int(screen.y);
    }
    // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // an error, hence the exact comparison. GoogleTest's fatal assertions also require this
    // function to return void.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushWheel(float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = int(notches);
    // SDL carries the turn twice, as whole notches and as a fraction; half a notch would be 0 in
    // the first and 0.5 in the second.
    e.wheel.preciseY = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Gives an empty string when the level has no row yet, so a save that never happened shows up as a
// mismatch with the serialized cells.
std::string SavedGrid(const fs::path& data, const std::string& levelId) {
    const auto row = BootHarness::QueryRow(data / "GamePersistence.db",
                                           "SELECT GridState FROM LevelSaveStateDao WHERE Id = '" + levelId + "'");
    return row.empty() ? std::string() : row[0];
}

TEST(ZoomBootTest, ATwentyByTwentyBoardPlaysZoomedInAsOnTheWholeBoardAndKeepsItsCluesInView) {
    // Declared outside the boot so that both folders outlast the running game, which keeps its
    // database in the first.
    Engine::Testing::TempDir data, pictures;
    const fs::path out = ShotFolder(pictures);
    BootHarness::WatchedBoot<Engine::SdlRenderer>(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        ASSERT_TRUE(BootHarness::WaitForPlay(runtime).screen);
        auto package = BootHarness::LoadClassicPackage(runtime, "Master");
        ASSERT_TRUE(package.package && package.package->PackageConfig());
        // The test takes the package's first level and relies on it being 20 x 20; the size
        // assertions below stop it early if the level order changes.
        const auto levelId = package.package->PackageConfig()->LevelIds.front();
        auto open = package.package->GoToLevelScene(levelId, package.campaign);
        auto parts = BootHarness::WaitForLevel(runtime, levelId);
        ASSERT_TRUE(parts.board && parts.board->IsBuilt() && parts.zoom);
        auto& board = *parts.screen->Board();
        ASSERT_EQ(board.Width(), 20);
        ASSERT_EQ(board.Height(), 20);
        // The hard level's powerup offer is declined.
        Engine::Testing::StepFrames(runtime, 60);
        // The button is optional: if no offer is showing, the test simply goes on.
        if (auto* close = FindObject("CloseButton")) BootHarness::Click(runtime, ui, *close);
        Engine::Testing::StepFrames(runtime, 60);
        const auto& canvas = *parts.canvasRoot->GetComponent<Engine::Canvas>();
        // The object that is scaled and moved. Its anchored position is what the test reads below
        // to tell whether the board moved.
        auto* content = parts.zoom->objectToScale.Get();
        ASSERT_TRUE(content);

        const auto whole = BootHarness::ShootInEachLanguage(
            runtime, ui, [&](const std::string& language) { return out / ("zoom-20x20-whole-" + language + ".png"); });
        int seen = 0;
        for (const auto& fault : ClueFaults(parts, &seen)) ADD_FAILURE() << "whole board: " << fault;
        // The whole board shows 40 lines, 20 columns and 20 rows, so more than 40 numbers means
        // that they hold more than one each on average.
        EXPECT_GT(seen, 40);
        const int wholeDigits = ClueDigitHeight(whole.front(), parts);

        // The zoom control opens at a scale where the clue numbers read well.
        auto* zoomButton = FindObject("ZoomButton");
        ASSERT_TRUE(zoomButton);
        BootHarness::Click(runtime, ui, *zoomButton);
        Engine::Testing::StepFrames(runtime, 3);
        const float opened = parts.zoom->Scale();
        EXPECT_GE(opened, 2.0f);
        EXPECT_FLOAT_EQ(opened, parts.zoom->ZoomedInScale());
        for (const auto& fault : ClueFaults(parts, &seen)) ADD_FAILURE() << "zoomed: " << fault;
        EXPECT_GT(seen, 10);
        const auto zoomed = BootHarness::ShootInEachLanguage(
            runtime, ui, [&](const std::string& language) { return out / ("zoom-20x20-zoomed-" + language + ".png"); });
        const int zoomedDigits = ClueDigitHeight(zoomed.front(), parts);
        std::cout << "clue digits at 540x960: whole board " << wholeDigits << " px, zoomed " << zoomedDigits
                  << " px (scale " << opened << ")\n";
        EXPECT_GE(wholeDigits, 10);
        EXPECT_GE(zoomedDigits, 20);

        // Zoomed, a tap and a drag with each tool play the cells under them.
        const Targets t = FindTargets(parts);
        // Fatal, since the -1 of a failed search would be used as a cell index right below.
        ASSERT_GE(t.y, 0) << "no row with runs to play in view";
        const auto [p0, p1] = t.paintRun;
        const auto [c0, c1] = t.crossRun;
        // Used twice: playing must leave it exactly as it is, and the later drag on the clues must
        // move the board to the right of it.
        const Engine::Vector2 before = content->rectTransform.anchoredPosition;
        BootHarness::MouseDrag(runtime, ui, parts, {p0, t.y}, {p0, t.y});  // a tap
        EXPECT_EQ(board.Cell(p0, t.y).State(), State::Painted);
        // Starts on the second cell, as the tap has already painted the first. For a run {4, 6}
        // the tap plays 4 and the drag plays 5 and 6; for a run of two the drag begins and ends on
        // the same cell.
        BootHarness::MouseDrag(runtime, ui, parts, {p0 + 1, t.y}, {p1, t.y});
        for (int x = p0; x <= p1; ++x) EXPECT_EQ(board.Cell(x, t.y).State(), State::Painted) << x;
        auto* cross = FindObject("CrossTool");
        ASSERT_TRUE(cross);
        BootHarness::Click(runtime, ui, *cross);
        BootHarness::MouseDrag(runtime, ui, parts, {c0, t.y}, {c0, t.y});
        EXPECT_EQ(board.Cell(c0, t.y).State(), State::Crossed);
        BootHarness::MouseDrag(runtime, ui, parts, {c0 + 1, t.y}, {c1, t.y});
        for (int x = c0; x <= c1; ++x) EXPECT_EQ(board.Cell(x, t.y).State(), State::Crossed) << x;
        EXPECT_EQ(content->rectTransform.anchoredPosition, before) << "playing the cells moved the board";
        EXPECT_FLOAT_EQ(parts.zoom->Scale(), opened);
        int marked = 0;
        // Counts over the whole board, so a stray mark outside the played row is caught as well.
        // Runs of three and two cells must give exactly 5.
        for (int y = 0; y < board.Height(); ++y)
            for (int x = 0; x < board.Width(); ++x) marked += board.Cell(x, y).State() != State::Blank;
        EXPECT_EQ(marked, (p1 - p0 + 1) + (c1 - c0 + 1)) << "a cell beside the played ones changed";
        // Lives are on: these correct marks cannot be taken back, and the undo button says so.
        auto* undo = FindObject("UndoButton");
        ASSERT_TRUE(undo && undo->GetComponent<Engine::Button>());
        EXPECT_FALSE(undo->GetComponent<Engine::Button>()->interactable);
        // The row written after the save delay holds what the cells hold.
        Engine::Testing::StepFrames(runtime, kPastTheSaveDelay);
        EXPECT_EQ(SavedGrid(data.Path(), levelId),
                  Quintara::Nonogram::NonogramBoardPersistence::SerializeGrid(board.Cells()));
        BootHarness::ShootInEachLanguage(
            runtime, ui, [&](const std::string& language) { return out / ("zoom-20x20-played-" + language + ".png"); });

        // The board moves: a drag on its column clues, then the middle button, far past the edges.
        auto viewCovered = [&] {
            const auto card = Engine::RectLayout::CanvasRectOf(*content);
            return card && Inside(*card, ViewOf(parts), 1.0f);
        };
        const auto columns = Engine::RectLayout::CanvasRectOf(*parts.board->ColumnCluePanel());
        ASSERT_TRUE(columns);
        const Engine::Rect view = ViewOf(parts);
        // A third of the way across, and 12 units below the lower of the two top edges, so the
        // press lands on the strip even if the strip reaches above the view.
        const Engine::Vector2 onClues{view.x + view.width / 3, std::min(columns->yMax(), view.yMax()) - 12};
        auto& input = ui.Input();
        constexpr std::int64_t kMouse = Engine::InputSystem::kMousePointerId;
        input.InjectPointerMove(canvas, onClues, kMouse);
        input.InjectPointerDown(canvas, onClues, kMouse);
        // The press gets a frame of its own, and each move after it too, so the input is handled
        // as a drag and not as one jump.
        runtime.Step(Engine::Testing::kFrame);
        for (int i = 1; i <= 10; ++i) {
            // Ten moves of 30 units end at 300, the same point where the pointer is released.
            input.InjectPointerMove(canvas, {onClues.x + 30.0f * i, onClues.y}, kMouse);
            runtime.Step(Engine::Testing::kFrame);
        }
        input.InjectPointerUp(canvas, {onClues.x + 300, onClues.y}, kMouse);
        runtime.Step(Engine::Testing::kFrame);
        EXPECT_GT(content->rectTransform.anchoredPosition.x, before.x)
            << "the drag on the clues did not move the board";
        // Counted again and compared with the number before the drag; a press that fell through
        // the clues to a cell would change it.
        EXPECT_EQ(marked, [&] {
            int n = 0;
            for (int y = 0; y < board.Height(); ++y)
                for (int x = 0; x < board.Width(); ++x) n += board.Cell(x, y).State() != State::Blank;
            return n;
        }()) << "the drag on the clues played a cell";
        EXPECT_TRUE(viewCovered());
        for (const auto& fault : ClueFaults(parts)) ADD_FAILURE() << "after the drag: " << fault;

        const Engine::Vector2 middle = canvas.CanvasToScreen({view.x + view.width / 2, view.y + view.height / 2});
        PushMouse(SDL_MOUSEMOTION, middle);
        PushMouse(SDL_MOUSEBUTTONDOWN, middle, SDL_BUTTON_MIDDLE);
        runtime.Step(Engine::Testing::kFrame);
        // Taken after the press has been handled, so the comparison below sees only what the moves
        // did.
        const Engine::Vector2 beforeMiddle = content->rectTransform.anchoredPosition;
        for (int i = 1; i <= 30; ++i) {
            // Thirty steps of 40 pixels make 1200 each way, more than the 540 x 960 picture, so
            // the board has to stop at its edges.
            PushMouse(SDL_MOUSEMOTION, {middle.x - 40.0f * i, middle.y - 40.0f * i});
            runtime.Step(Engine::Testing::kFrame);
            // Checked at every step, so a board that overshoots and then springs back fails too.
            ASSERT_TRUE(viewCovered()) << "the board left the view at step " << i;
        }
        PushMouse(SDL_MOUSEBUTTONUP, {middle.x - 1200, middle.y - 1200}, SDL_BUTTON_MIDDLE);
        runtime.Step(Engine::Testing::kFrame);
        EXPECT_LT(content->rectTransform.anchoredPosition.x, beforeMiddle.x) << "the middle button did not move it";
        // Screen y grows downward and the anchored y grows upward, so a drag towards the top of
        // the screen makes this value larger.
        EXPECT_GT(content->rectTransform.anchoredPosition.y, beforeMiddle.y) << "moved up, the board shows its bottom";
        for (const auto& fault : ClueFaults(parts, &seen)) ADD_FAILURE() << "at the bottom right: " << fault;
        EXPECT_GT(seen, 10);
        BootHarness::ShootInEachLanguage(runtime, ui, [&](const std::string& language) {
            return out / ("zoom-20x20-bottom-right-" + language + ".png");
        });

        // Zoomed out by the control, the wheel zooms in about the mouse, and the clues stay whole.
        BootHarness::Click(runtime, ui, *zoomButton);
        Engine::Testing::StepFrames(runtime, 2);
        EXPECT_FLOAT_EQ(parts.zoom->Scale(), 1.0f);
        EXPECT_NEAR(content->rectTransform.anchoredPosition.x, 0.0f, 0.01f) << "the whole board stands centred";
        EXPECT_NEAR(content->rectTransform.anchoredPosition.y, 0.0f, 0.01f);
        // The pointer is placed first because the wheel event itself carries no position here.
        // Cell (15, 15) is off the centre, so the zoom is tried about a point other than the
        // middle.
        PushMouse(SDL_MOUSEMOTION, canvas.CanvasToScreen(parts.board->CellCanvasCenter(15, 15)));
        for (int i = 0; i < 30; ++i) {
            PushWheel(1.0f);
            runtime.Step(Engine::Testing::kFrame);
        }
        EXPECT_GT(parts.zoom->Scale(), 2.0f) << "the wheel did not zoom in";
        EXPECT_TRUE(viewCovered());
        for (const auto& fault : ClueFaults(parts, &seen)) ADD_FAILURE() << "after the wheel: " << fault;
        // Wheel-zoomed, a tap still plays the cell under the mouse.
        BootHarness::Click(runtime, ui, *FindObject("PencilTool"));
        std::optional<std::pair<int, int>> cell;
        // Both loops also stop once a cell is found, so the result is the first match going row by
        // row. It has to be a picture cell, as the tap is expected to leave it painted.
        for (int y = 0; y < board.Height() && !cell; ++y)
            for (int x = 0; x < board.Width() && !cell; ++x)
                if (board.LevelConfig()->Solution.Get(x, y) && board.Cell(x, y).State() == State::Blank &&
                    Playable(parts, x, y))
                    cell = std::make_pair(x, y);
        ASSERT_TRUE(cell) << "no blank picture cell in view";
        BootHarness::MouseDrag(runtime, ui, parts, *cell, *cell);
        EXPECT_EQ(board.Cell(cell->first, cell->second).State(), State::Painted);
        Engine::Testing::StepFrames(runtime, kPastTheSaveDelay);
        EXPECT_EQ(SavedGrid(data.Path(), levelId),
                  Quintara::Nonogram::NonogramBoardPersistence::SerializeGrid(board.Cells()));
        BootHarness::ShootInEachLanguage(
            runtime, ui, [&](const std::string& language) { return out / ("zoom-20x20-wheel-" + language + ".png"); });
    });
}

}  // namespace

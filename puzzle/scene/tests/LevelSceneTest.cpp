// The puzzle scene built for real over fixture levels, off screen on the manual clock, with
// injected touches and mouse, and screenshots of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "campaigns/NonogramSceneArguments.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testsupport/Frames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramCell.h"
#include "nonogram/clues/LineClue.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "nonogram/levels/LevelConfigReader.h"
#include "nonogram/signals/ClueHolderPressedSignal.h"
#include "nonogram/signals/ClueHolderReleasedInSignal.h"
#include "presentation/art/UiStyle.h"
#include "presentation/ostrellocalization/Localization.h"
#include "puzzle/lives/NonogramHealthController.h"
#include "puzzle/scene/ClassicNonogramClueHolderGraphics.h"
#include "puzzle/scene/NonogramCellGraphics.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramLevelArguments.h"
#include "puzzle/scene/NonogramMiniMap.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/scene/NonogramZoomScrollView.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "puzzle/testsupport/PlayTestSupport.h"
#include "screens/testsupport/FramePixels.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace {

using namespace PlayTesting;
using Quintara::Art::UiStyle;
using Quintara::Nonogram::NonogramCellState;
using Quintara::Nonogram::NonogramLevelArguments;
using Quintara::Nonogram::NonogramScene;
using Quintara::Nonogram::NonogramToolButtons;
using State = NonogramCellState;

constexpr std::int64_t kMouse = Engine::InputSystem::kMousePointerId;

// 10 x 5: rows "##..#####.", ".........."(empty), "##########", "#.#.#.#.#.", "...###...#".
const char* kWideLevel = R"({"Id": "levelId_wide", "Difficulty": "Easy", "Solution": {"width": 10, "height": 5,
  "values": [true,true,false,false,true,true,true,true,true,false,
             false,false,false,false,false,false,false,false,false,false,
             true,true,true,true,true,true,true,true,true,true,
             true,false,true,false,true,false,true,false,true,false,
             false,false,false,true,true,true,false,false,false,true]}})";

class LevelSceneTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        Engine::Application::Configure({.dataDir = dir.Path(),
                                        .packagedDataDir = QUINTARA_TEST_ASSETS,
                                        .builtContentDir = QUINTARA_BUILT_CONTENT_DIR});
        ui.Attach(runtime);
        // The game's texts, as the start-up loads them.
        std::ifstream texts(Asset("localization/General.json"));
        OstrelLocalization::UI::Localization::AddLocalizationStrings(
            std::string(std::istreambuf_iterator<char>(texts), std::istreambuf_iterator<char>()));
        OstrelLocalization::UI::Localization::SetCurrentLanguage("en");
        NonogramScene::Register();
    }

    // Opens the scene over a level file (or JSON text written to one) in a package: by default
    // one without lives, where a wrong mark is taken and can be taken back.
    NonogramScene::Parts Open(const std::filesystem::path& levelFile, const std::string& packageId = "First_Steps") {
        return Open(NonogramLevelArguments::FromLevelFile(levelFile, packageId));
    }
    NonogramScene::Parts Open(std::shared_ptr<Quintara::Campaign::NonogramSceneArguments> args) {
        EXPECT_TRUE(args);
        sceneLoader->SetArgumentsForScene("nonogram", "Nonogram", args);
        Engine::SceneManager::LoadSceneAsync(Quintara::Constants::AssetBundleNames::Nonogram,
                                             Quintara::Constants::SceneNames::Nonogram);
        runtime.RunUntil([] { return NonogramScene::Find().screen != nullptr; }, 30);
        auto parts = NonogramScene::Find();
        if (!parts.screen) return parts;
        parts.screen->IsFrameworkInitialized = [] { return true; };
        runtime.RunUntil(
            [&] { return parts.board->IsBuilt() && parts.screen->Board() && parts.screen->Board()->IsTimerRunning(); },
            120);
        canvas = parts.canvasRoot->GetComponent<Engine::Canvas>();
        return parts;
    }
    std::filesystem::path Write(const char* json) {
        const auto file = dir / "level.json";
        std::ofstream(file) << json;
        return file;
    }
    static std::filesystem::path Asset(const char* relative) {
        return std::filesystem::path(QUINTARA_TEST_ASSETS) / relative;
    }
    // A fixture level of these tests (a 5x5 heart, a 10x10 tree).
    static std::filesystem::path Fixture(const char* name) {
        return std::filesystem::path(QUINTARA_SOURCE_DIR) / "puzzle/scene/tests/data" / name;
    }

    Engine::Vector2 At(const NonogramScene::Parts& p, int x, int y) { return p.board->CellCanvasCenter(x, y); }
    void Frame() { runtime.Step(Engine::Testing::kFrame); }
    // A drag along a row or a column, one cell a frame, by a finger or the mouse.
    void Drag(const NonogramScene::Parts& p, int x0, int y0, int x1, int y1, std::int64_t pointer = 0) {
        auto& in = ui.Input();
        in.InjectPointerDown(*canvas, At(p, x0, y0), pointer);
        Frame();
        for (int x = x0, y = y0; x != x1 || y != y1;) {
            x += (x1 > x) - (x1 < x);
            y += (y1 > y) - (y1 < y);
            in.InjectPointerMove(*canvas, At(p, x, y), pointer);
            Frame();
        }
        in.InjectPointerUp(*canvas, At(p, x1, y1), pointer);
        Frame();
    }
    void Tap(const NonogramScene::Parts& p, int x, int y) { Drag(p, x, y, x, y); }
    static State Shown(const NonogramScene::Parts& p, int x, int y) { return p.board->Cell(x, y)->visualState(); }
    // Whether a screenshot shows, at the centre of each cell of the board, what the model holds:
    // the painted colour, the cross's colour or the blank cell.
    ::testing::AssertionResult CellsShowTheModel(const Engine::PixelBuffer& shot, const NonogramScene::Parts& p) {
        const auto& board = *p.screen->Board();
        for (int y = 0; y < board.Height(); ++y)
            for (int x = 0; x < board.Width(); ++x) {
                const auto at = canvas->CanvasToScreen(At(p, x, y));
                const State state = Model(p, x, y);
                const Engine::Color wanted = state == State::Painted   ? UiStyle::PaintedCell
                                             : state == State::Crossed ? UiStyle::CrossedMark
                                                                       : UiStyle::Board;
                if (auto shows = PixelTesting::Shows(shot, int(at.x), int(at.y), wanted, 12); !shows)
                    return shows << " at cell " << x << ", " << y;
            }
        return ::testing::AssertionSuccess();
    }
    static Engine::PixelBuffer ReadShot(const std::filesystem::path& file) {
        auto frame = PixelTesting::ReadPng(file);
        EXPECT_EQ(frame.width, 540) << file;
        return frame;
    }
    static State Model(const NonogramScene::Parts& p, int x, int y) { return p.screen->Board()->Cell(x, y).State(); }

    Engine::Runtime runtime;
    Engine::SdlRenderer renderer{{"level", 540, 960, true}};
    Engine::UiSystem ui{renderer};
    Engine::Canvas* canvas = nullptr;
};

TEST_F(LevelSceneTest, TheBoardIsBuiltWithItsCluesDividersAndMiniMapAndFitsThePuzzleArea) {
    const auto p = Open(Write(kWideLevel));
    ASSERT_TRUE(p.board && p.board->IsBuilt());
    auto& clues = p.board->CluesViews();
    ASSERT_EQ(clues.ColumnHolders.size(), 10u);
    ASSERT_EQ(clues.RowHolders.size(), 5u);
    auto numbers = [](const Quintara::Nonogram::ClassicNonogramClueHolderGraphics* h) {
        std::string out;
        for (const auto& n : h->Segments()) out += (out.empty() ? "" : " ") + n.text->text;
        return out;
    };
    EXPECT_EQ(numbers(clues.RowHolders[0]), "2 5");
    EXPECT_EQ(numbers(clues.RowHolders[1]), "0") << "an empty line shows a single 0";
    EXPECT_EQ(numbers(clues.RowHolders[3]), "1 1 1 1 1");
    EXPECT_EQ(numbers(clues.ColumnHolders[9]), "1 1");
    // Strips alternate by line; an empty line is solved from the start.
    EXPECT_EQ(clues.RowHolders[0]->StripColor(), UiStyle::ClueStripEven);
    EXPECT_EQ(clues.RowHolders[2]->StripColor(), UiStyle::ClueStripEven);
    EXPECT_EQ(clues.RowHolders[3]->StripColor(), UiStyle::ClueStripOdd);
    EXPECT_EQ(clues.RowHolders[1]->StripColor(), UiStyle::ClueStripSolved);
    // A divider after every five cells: one between the columns, none between the five rows.
    auto* lines = p.board->GridObject()->FindChild("GridLines");
    ASSERT_TRUE(lines);
    EXPECT_TRUE(lines->FindChild("LineDividerColumn_1"));
    EXPECT_FALSE(lines->FindChild("LineDividerColumn_2"));
    EXPECT_FALSE(lines->FindChild("LineDividerRow_1"));
    EXPECT_EQ(p.board->MiniMap()->texture()->Width(), 10);
    // The whole board lies inside the puzzle area, and row 0 is the top row.
    const auto area = Engine::RectLayout::CanvasRectOf(*p.board->gameObject()->parent()->parent());
    const auto board = Engine::RectLayout::CanvasRectOf(*p.board->gameObject());
    ASSERT_TRUE(area && board);
    EXPECT_GE(board->x, area->x);
    EXPECT_LE(board->x + board->width, area->x + area->width + 0.5f);
    EXPECT_GT(At(p, 0, 0).y, At(p, 0, 4).y);
    EXPECT_LT(At(p, 0, 0).x, At(p, 9, 0).x);
}

TEST_F(LevelSceneTest, DragsPaintAndCrossRunsAndALockedGridTakesNeitherPressNorEntry) {
    const auto p = Open(Write(kWideLevel));
    ASSERT_TRUE(p.board && p.board->IsBuilt());
    // A finger paints a run along its row; the view and the model agree, with the mini map.
    Drag(p, 0, 0, 3, 0);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(Model(p, x, 0), State::Painted) << x;
        EXPECT_EQ(Shown(p, x, 0), State::Painted) << x;
    }
    EXPECT_EQ(Model(p, 4, 0), State::Blank);
    EXPECT_EQ(p.board->Cell(3, 0)->LastTrigger(), "CellPaint");
    EXPECT_FALSE(p.board->Cell(3, 0)->LastSkipAnimation());
    EXPECT_EQ(p.board->MiniMap()->texture()->GetPixel(3, 4), UiStyle::PaintedCell) << "row 0 is the picture's top";
    EXPECT_EQ(std::count_if(audio->played.begin(), audio->played.end(),
                            [](const auto& sound) { return sound.first == "snd_cell_pencil"; }),
              4)
        << "one cell sound for each painted cell";
    // A drag that wanders off its line stays on it; the mouse does what a finger does.
    Drag(p, 0, 2, 2, 2, kMouse);
    EXPECT_EQ(Model(p, 2, 2), State::Painted);
    // The cross tool crosses; leaving the grid ends the move where it left.
    p.screen->SetSelectedTool(NonogramToolButtons::Cross);
    auto& in = ui.Input();
    in.InjectPointerDown(*canvas, At(p, 9, 1), 0);
    Frame();
    in.InjectPointerMove(*canvas, At(p, 8, 1), 0);
    Frame();
    in.InjectPointerMove(*canvas, At(p, 8, 1) + Engine::Vector2{0.0f, 2000.0f}, 0);  // off the board
    Frame();
    in.InjectPointerMove(*canvas, At(p, 7, 1), 0);
    Frame();
    in.InjectPointerUp(*canvas, At(p, 7, 1), 0);
    Frame();
    EXPECT_EQ(Model(p, 9, 1), State::Crossed);
    EXPECT_EQ(Shown(p, 8, 1), State::Crossed);
    EXPECT_EQ(Model(p, 7, 1), State::Blank) << "the move ended when the finger left the grid";
    EXPECT_EQ(p.board->Cell(8, 1)->LastTrigger(), "CellCross");

    // Locked mid-drag: the cells the finger then enters are left alone, and a press starts nothing.
    p.screen->SetSelectedTool(NonogramToolButtons::Pencil);
    in.InjectPointerDown(*canvas, At(p, 0, 3), 0);
    Frame();
    EXPECT_EQ(Model(p, 0, 3), State::Painted);
    p.board->LockGrid();
    in.InjectPointerMove(*canvas, At(p, 1, 3), 0);
    Frame();
    in.InjectPointerUp(*canvas, At(p, 1, 3), 0);
    Frame();
    EXPECT_EQ(Model(p, 1, 3), State::Blank) << "an entry into a locked cell";
    Tap(p, 5, 3);
    EXPECT_EQ(Model(p, 5, 3), State::Blank) << "a press on a locked cell";
    p.board->UnlockGrid();
    Tap(p, 5, 3);
    EXPECT_EQ(Model(p, 5, 3), State::Painted);
}

TEST_F(LevelSceneTest, ClueHoldersFollowTheirLineAndThePowerupColours) {
    const auto p = Open(Write(kWideLevel));
    ASSERT_TRUE(p.board && p.board->IsBuilt());
    auto& clues = p.board->CluesViews();
    auto* row0 = clues.RowHolders[0];
    // Row 0 is "2 5": painting the 2 fulfils that number only; the line is not solved.
    Drag(p, 0, 0, 1, 0);
    EXPECT_EQ(row0->StripColor(), UiStyle::ClueStripEven);
    EXPECT_EQ(row0->Segments()[0].text->color, UiStyle::ClueTextSatisfied);
    EXPECT_EQ(row0->Segments()[1].text->color, UiStyle::ClueText);
    // The 5 as well: the whole line is solved.
    Drag(p, 4, 0, 8, 0);
    EXPECT_EQ(row0->StripColor(), UiStyle::ClueStripSolved);
    EXPECT_EQ(row0->Segments()[1].text->color, UiStyle::ClueTextError);
    // Breaking it returns the strip and the numbers segment by segment.
    Tap(p, 8, 0);
    EXPECT_EQ(row0->StripColor(), UiStyle::ClueStripEven);
    EXPECT_EQ(row0->Segments()[0].text->color, UiStyle::ClueTextSatisfied);
    EXPECT_EQ(row0->Segments()[1].text->color, UiStyle::ClueText);
    // Error and no-error marks; an un-highlight returns to the clue's state, not to the mark.
    clues.DisplayClueAsWrong({3, Quintara::Nonogram::LineType::Row});
    EXPECT_EQ(clues.RowHolders[3]->StripColor(), UiStyle::ClueStripError);
    clues.DisplayAllCluesAsNotWrong();
    EXPECT_EQ(clues.ColumnHolders[0]->StripColor(), UiStyle::ClueStripNoErrors);
    clues.HighlightClue(Quintara::Nonogram::LineType::Column, 0);
    EXPECT_EQ(clues.ColumnHolders[0]->StripColor(), UiStyle::ClueStripHighlighted);
    clues.UnhighlightClue(Quintara::Nonogram::LineType::Column, 0);
    EXPECT_EQ(clues.ColumnHolders[0]->StripColor(), UiStyle::ClueStripEven);
    EXPECT_THROW(clues.HighlightClue(static_cast<Quintara::Nonogram::LineType>(7), 0), std::invalid_argument);
    // Pressing a holder and releasing over it sends the pressed and released-in signals.
    std::vector<std::string> seen;
    auto pressed = dispatcher->AddScopedListener<Quintara::Nonogram::ClueHolderPressedSignal>(
        [&](const auto* s) { seen.push_back("pressed " + std::to_string(s->LineIndex)); });
    auto released = dispatcher->AddScopedListener<Quintara::Nonogram::ClueHolderReleasedInSignal>(
        [&](const auto* s) { seen.push_back("in " + std::to_string(s->LineIndex)); });
    const auto holder = Engine::RectLayout::CanvasRectOf(*clues.RowHolders[2]->gameObject());
    ASSERT_TRUE(holder);
    const Engine::Vector2 middle{holder->x + holder->width / 2, holder->y + holder->height / 2};
    ui.Input().InjectPointerDown(*canvas, middle, 0);
    Frame();
    ui.Input().InjectPointerUp(*canvas, middle, 0);
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"pressed 2", "in 2"}));
}

TEST_F(LevelSceneTest, TheWheelAndTwoFingersZoomWithinTheLimitsAndTheZoomControlsResetIt) {
    const auto p = Open(Fixture("tree.json"));
    ASSERT_TRUE(p.zoom);
    auto* content = p.zoom->objectToScale.Get();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->rectTransform.localScale.x, 1.0f);
    ui.Input().InjectWheel(2.0f);
    Frame();
    const float afterWheel = content->rectTransform.localScale.x;
    EXPECT_GT(afterWheel, 1.0f);
    // Two fingers spreading apart zoom in; at the limit the next spread snaps to it. They go
    // down in the margin beside the board.
    auto& in = ui.Input();
    in.InjectPointerDown(*canvas, {16, 900}, 1);
    in.InjectPointerDown(*canvas, {16, 1000}, 2);
    Frame();
    for (int i = 1; i <= 40; ++i) {
        in.InjectPointerMove(*canvas, {16, 900.0f - 10 * i}, 1);
        in.InjectPointerMove(*canvas, {16, 1000.0f + 10 * i}, 2);
        Frame();
    }
    EXPECT_EQ(content->rectTransform.localScale.x, p.zoom->maxZoomValue);
    in.InjectPointerUp(*canvas, {16, 500}, 1);
    in.InjectPointerUp(*canvas, {16, 1400}, 2);
    Frame();
    Frame();
    // Pinching in goes back down to the smallest scale, never below.
    for (int i = 0; i < 120; ++i) {
        in.InjectWheel(-3.0f);
        Frame();
    }
    EXPECT_EQ(content->rectTransform.localScale.x, p.zoom->minZoomValue);
    // Zoomed in by the zoom control, a drag over the cells paints its run and leaves the board
    // where it is; a drag on the margin moves it.
    p.zoom->SetZoomScale(1.5f);
    EXPECT_EQ(content->rectTransform.localScale.x, 1.5f);
    Frame();
    const Engine::Vector2 before = content->rectTransform.anchoredPosition;
    Drag(p, 4, 4, 6, 4);
    Engine::Testing::StepFrames(runtime, 5);
    EXPECT_EQ(Model(p, 4, 4), State::Painted);
    EXPECT_EQ(Model(p, 5, 4), State::Painted);
    EXPECT_EQ(Model(p, 6, 4), State::Painted);
    EXPECT_EQ(content->rectTransform.anchoredPosition, before) << "a drag on the cells moved the board";
    const auto area = Engine::RectLayout::CanvasRectOf(*p.zoom->gameObject());
    ASSERT_TRUE(area);
    const Engine::Vector2 margin{area->x + 8, area->y + 8};
    in.InjectPointerDown(*canvas, margin, 3);
    Frame();
    for (int i = 1; i <= 8; ++i) {
        in.InjectPointerMove(*canvas, {margin.x + 20.0f * i, margin.y + 20.0f * i}, 3);
        Frame();
    }
    in.InjectPointerUp(*canvas, {margin.x + 160, margin.y + 160}, 3);
    Frame();
    EXPECT_NE(content->rectTransform.anchoredPosition, before) << "a drag on the margin did not move the board";
    // Two fingers move the view; a second finger ends the move the first began.
    const Engine::Vector2 beforePan = content->rectTransform.anchoredPosition;
    // A blank cell the tap reaches (in view, clear of the pinned clues), beside a blank one.
    const auto rows = Engine::RectLayout::CanvasRectOf(*p.board->RowCluePanel());
    const auto columns = Engine::RectLayout::CanvasRectOf(*p.board->ColumnCluePanel());
    ASSERT_TRUE(rows && columns);
    auto inside = [](const Engine::Rect& r, Engine::Vector2 v) {
        return v.x > r.x && v.x < r.xMax() && v.y > r.y && v.y < r.yMax();
    };
    int cx = -1, cy = -1;
    for (int y = 0; y < 10 && cx < 0; ++y)
        for (int x = 1; x < 10 && cx < 0; ++x)
            if (inside(*area, At(p, x, y)) && !inside(*rows, At(p, x, y)) && !inside(*columns, At(p, x, y)) &&
                Model(p, x, y) == State::Blank && Model(p, x - 1, y) == State::Blank) {
                cx = x;
                cy = y;
            }
    ASSERT_GE(cx, 1) << "no playable cell in view";
    const Engine::Vector2 first = At(p, cx, cy);
    const float cell = first.x - At(p, cx - 1, cy).x;
    const auto untouched = States(*p.screen->Board());
    in.InjectPointerDown(*canvas, first, 4);
    Frame();
    EXPECT_EQ(Model(p, cx, cy), State::Painted) << "the first finger's cell";
    // The second finger stays below the first; the first goes on over the cells to its left, and
    // the view follows the fingers.
    const float scaleBefore = p.zoom->Scale();
    in.InjectPointerDown(*canvas, {first.x, area->y + 8}, 5);
    Frame();
    for (int i = 1; i <= 2; ++i) {
        in.InjectPointerMove(*canvas, {first.x - cell * static_cast<float>(i), first.y}, 4);
        Frame();
    }
    in.InjectPointerUp(*canvas, {0, 0}, 4);
    in.InjectPointerUp(*canvas, {0, 0}, 5);
    Frame();
    EXPECT_TRUE(content->rectTransform.anchoredPosition != beforePan || p.zoom->Scale() != scaleBefore)
        << "two fingers did not move the view";
    auto expected = untouched;
    expected[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)] = 'P';
    EXPECT_EQ(States(*p.screen->Board()), expected) << "the first finger went on painting under two fingers";
    p.zoom->SetZoomScale(1.0f);
    Frame();
    EXPECT_NEAR(content->rectTransform.anchoredPosition.x, 0.0f, 0.01f) << "the whole board stands centred";
    EXPECT_NEAR(content->rectTransform.anchoredPosition.y, 0.0f, 0.01f);
}

// Where the zoomed board may stand: covering the view, or centred when it is the smaller.
TEST(ZoomViewRules, TheBoardStaysOverTheViewAndAZoomKeepsItsFocusInPlace) {
    using Quintara::Nonogram::NonogramZoomScrollView;
    using V = Engine::Vector2;
    struct Case {
        const char* name;
        V position, content;
        float scale;
        V view, clamped;
    };
    const std::vector<Case> cases = {
        {"smaller than the view: centred", {50, -30}, {400, 300}, 1.0f, {1000, 800}, {0, 0}},
        {"larger along x only", {500, 40}, {400, 200}, 3.0f, {1000, 800}, {100, 0}},
        {"inside its room", {-80, 20}, {400, 400}, 3.0f, {1000, 800}, {-80, 20}},
        {"past the left and the bottom edges", {-900, -900}, {400, 400}, 3.0f, {1000, 800}, {-100, -200}},
        {"exactly the view's size", {10, 10}, {500, 400}, 2.0f, {1000, 800}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NonogramZoomScrollView::ClampedPosition(c.position, c.content, c.scale, c.view), c.clamped);
    }
    // A point of the content under the focus stays under it: content point = (focus - position) / scale.
    const V focus{120, -60}, position{30, 40};
    const V after = NonogramZoomScrollView::PositionZoomedAbout(position, focus, 1.5f, 3.0f);
    EXPECT_FLOAT_EQ((focus.x - position.x) / 1.5f, (focus.x - after.x) / 3.0f);
    EXPECT_FLOAT_EQ((focus.y - position.y) / 1.5f, (focus.y - after.y) / 3.0f);
    EXPECT_EQ(NonogramZoomScrollView::PositionZoomedAbout(position, position, 1.0f, 4.0f), position)
        << "a zoom about the content's pivot leaves it in place";
}

// At every zoom and scroll, a tap plays the cell under it: every cell whose middle shows in the
// view, except those the pinned clue strips cover, which a tap there leaves alone.
TEST_F(LevelSceneTest, AtEveryZoomATapPlaysTheCellUnderItAndThePinnedCluesCoverTheirCells) {
    const auto p = Open(Fixture("tree.json"));
    ASSERT_TRUE(p.zoom && p.board);
    const auto& board = *p.screen->Board();
    struct View {
        const char* name;
        float scale;
        Engine::Vector2 pan;  // canvas units, as far as the board allows
        bool pinned;          // the clue strips lie over cells
    };
    const std::vector<View> views = {{"whole board", 1.0f, {0, 0}, false},
                                     {"zoomed, centred", 2.0f, {0, 0}, true},
                                     {"zoomed, at the top left", 2.5f, {4000, -4000}, false},
                                     {"zoomed, at the bottom right", 2.5f, {-4000, 4000}, true},
                                     {"fully zoomed, in between", p.zoom->maxZoomValue, {300, 200}, true}};
    auto inside = [](const Engine::Rect& r, Engine::Vector2 v) {
        return v.x > r.x && v.x < r.xMax() && v.y > r.y && v.y < r.yMax();
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.name);
        p.zoom->SetZoomScale(1.0f);
        p.zoom->SetZoomScale(view.scale);
        p.zoom->Pan(view.pan);
        Frame();
        // The view as the player sees it, for a look.
        const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
        renderer.RequestScreenshot((shots ? std::filesystem::path(shots) : dir.Path()) /
                                   ("level_zoom_" + std::to_string(&view - views.data()) + "_en.png"));
        ui.SetRedrawNeeded();
        Frame();
        const auto area = Engine::RectLayout::CanvasRectOf(*p.zoom->gameObject());
        const auto rows = Engine::RectLayout::CanvasRectOf(*p.board->RowCluePanel());
        const auto columns = Engine::RectLayout::CanvasRectOf(*p.board->ColumnCluePanel());
        ASSERT_TRUE(area && rows && columns);
        int played = 0, covered = 0;
        for (int y = 0; y < board.Height(); ++y)
            for (int x = 0; x < board.Width(); ++x) {
                const auto at = At(p, x, y);
                if (!inside(*area, at)) continue;
                const bool underClues = inside(*rows, at) || inside(*columns, at);
                const auto before = States(board);
                Tap(p, x, y);
                auto expected = before;
                if (!underClues) expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'P';
                EXPECT_EQ(States(board), expected) << "cell " << x << ", " << y;
                if (!underClues) Tap(p, x, y);  // cleared again
                (underClues ? covered : played) += 1;
            }
        EXPECT_GT(played, 0);
        if (view.pinned) EXPECT_GT(covered, 0) << "no cell passed under the pinned clues";
        if (!view.pinned) EXPECT_EQ(covered, 0);
    }
}

TEST_F(LevelSceneTest, ThreeWrongEntriesOnAnEasyLevelWithLivesAskForTheDefeatPopupAndARestartIsClean) {
    const auto p = Open(Fixture("heart.json"), "Pack_1");
    ASSERT_TRUE(p.screen && p.screen->HealthController() && p.screen->HealthController()->IsActive());
    const auto& level = *p.screen->Board()->LevelConfig();
    int wrong = 0;
    for (int y = 0; y < level.Height() && wrong < 3; ++y)
        for (int x = 0; x < level.Width() && wrong < 3; ++x)
            if (!level.Solution.Get(x, y)) {
                Tap(p, x, y);
                ++wrong;
            }
    Engine::Testing::StepFrames(runtime, 5);
    EXPECT_TRUE(p.screen->HealthController()->HealthState().IsDead());
    const bool asked = std::any_of(sceneLoader->loads.begin(), sceneLoader->loads.end(),
                                   [](const auto& l) { return l.scene == "PopupDefeatCondition"; });
    EXPECT_TRUE(asked) << "the defeat popup was not opened";
    // Restart: a clean board with full lives.
    p.screen->ReloadCurrentLevel();
    Engine::Testing::StepFrames(runtime, 2);
    for (int y = 0; y < level.Height(); ++y)
        for (int x = 0; x < level.Width(); ++x) {
            EXPECT_EQ(Model(p, x, y), State::Blank);
            EXPECT_EQ(Shown(p, x, y), State::Blank);
        }
    EXPECT_FALSE(p.screen->HealthController()->HealthState().IsDead());
    EXPECT_EQ(p.screen->HealthController()->HealthState().GetHealth(),
              p.screen->HealthController()->HealthState().MaxHealth());
}

// The board at the start, in mid-play (runs painted, crosses, every clue state shown) and won,
// in English and German. Written to QUINTARA_SCREENSHOT_DIR when it is set.
TEST_F(LevelSceneTest, ScreenshotsOfTheBoardAtStartInMidPlayAndWon) {
    const char* outDir = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const std::filesystem::path out = outDir ? std::filesystem::path(outDir) : dir.Path();
    const auto p = Open(Fixture("tree.json"));
    ASSERT_TRUE(p.board && p.board->IsBuilt());
    // The shots in English and German, the English one returned.
    auto shoot = [&](const std::string& name) {
        std::vector<Engine::PixelBuffer> shots;
        for (const char* language : {"en", "de"}) {
            OstrelLocalization::UI::Localization::SetCurrentLanguage(language);
            const auto file = out / ("level_" + name + "_" + language + ".png");
            Engine::Testing::StepFrames(runtime, 20);  // animations settle
            renderer.RequestScreenshot(file);
            ui.SetRedrawNeeded();
            Frame();
            EXPECT_TRUE(std::filesystem::exists(file)) << file;
            shots.push_back(ReadShot(file));
        }
        return shots[0];
    };
    const auto atStart = shoot("start");
    EXPECT_TRUE(CellsShowTheModel(atStart, p));
    const auto& level = *p.screen->Board()->LevelConfig();
    // Mid-play: the upper half painted run by run, crosses on the blanks of two rows, one
    // clue marked wrong and one highlighted.
    for (int y = 0; y < level.Height() / 2; ++y) {
        int start = -1;
        for (int x = 0; x <= level.Width(); ++x) {
            const bool painted = x < level.Width() && level.Solution.Get(x, y);
            if (painted && start < 0) start = x;
            if (!painted && start >= 0) {
                Drag(p, start, y, x - 1, y);
                start = -1;
            }
        }
    }
    p.screen->SetSelectedTool(NonogramToolButtons::Cross);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < level.Width(); ++x)
            if (!level.Solution.Get(x, y)) Tap(p, x, y);
    p.screen->SetSelectedTool(NonogramToolButtons::Pencil);
    p.board->Clues().DisplayClueAsWrong({7, Quintara::Nonogram::LineType::Row});
    p.board->Clues().HighlightClue(Quintara::Nonogram::LineType::Column, 8);
    const auto midplay = shoot("midplay");
    EXPECT_EQ(Shown(p, 4, 0), level.Solution.Get(4, 0) ? State::Painted : State::Crossed);
    EXPECT_TRUE(CellsShowTheModel(midplay, p));
    // The strips of the wrong row clue and of the highlighted column clue, left of row 7 and
    // above column 8.
    const auto rowStrip = canvas->CanvasToScreen(At(p, 0, 7));
    const auto columnStrip = canvas->CanvasToScreen(At(p, 8, 0));
    // Near the strip's outer end, clear of its numbers.
    const auto rowHolder = Engine::RectLayout::CanvasRectOf(*p.board->CluesViews().RowHolders[7]->gameObject());
    ASSERT_TRUE(rowHolder);
    const int rowStripX = int(canvas->CanvasToScreen({rowHolder->x + 12, 0}).x);
    EXPECT_TRUE(PixelTesting::Shows(midplay, rowStripX, int(rowStrip.y), UiStyle::ClueStripError));
    EXPECT_TRUE(PixelTesting::Shows(atStart, rowStripX, int(rowStrip.y), UiStyle::ClueStripOdd)) << "before";
    EXPECT_TRUE(PixelTesting::Shows(midplay, int(columnStrip.x) - 10, 240, UiStyle::ClueStripHighlighted));
    EXPECT_TRUE(PixelTesting::Shows(atStart, int(columnStrip.x) - 10, 240, UiStyle::ClueStripEven)) << "before";

    p.board->Clues().UnhighlightClue(Quintara::Nonogram::LineType::Column, 8);
    p.board->Clues().UnhighlightClue(Quintara::Nonogram::LineType::Row, 7);
    for (int y = level.Height() / 2; y < level.Height(); ++y) {
        int start = -1;
        for (int x = 0; x <= level.Width(); ++x) {
            const bool on = x < level.Width() && level.Solution.Get(x, y);
            if (on && start < 0) start = x;
            if (!on && start >= 0) {
                Drag(p, start, y, x - 1, y);
                start = -1;
            }
        }
    }
    EXPECT_TRUE(p.screen->LevelFinished());
    const auto won = shoot("won");
    // The picture on its card, coming in, and the orange next button.
    EXPECT_GT(PixelTesting::Showing(won, 140, 300, 400, 600, UiStyle::PaintedCell), 2000) << "the picture";
    EXPECT_TRUE(PixelTesting::Shows(won, 300, 898, Quintara::Art::UiStyle::Primary)) << "the next button";
}

// The largest boards still fit, with readable numbers.
TEST_F(LevelSceneTest, ScreenshotOfALargeBoard) {
    const char* outDir = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const std::filesystem::path out = outDir ? std::filesystem::path(outDir) : dir.Path();
    std::string values;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x)
            values += std::string(values.empty() ? "" : ",") + ((x * x + y * 3) % 7 < 3 ? "true" : "false");
    const auto level = Quintara::Nonogram::LevelConfigReader::ReadUnchecked(
        R"({"Id": "levelId_large", "Solution": {"width": 25, "height": 25, "values": [)" + values + "]}}", "large");
    const auto p = Open(NonogramLevelArguments::FromLevel(level, "First_Steps"));
    ASSERT_TRUE(p.board && p.board->IsBuilt());
    Drag(p, 0, 0, 9, 0);
    Engine::Testing::StepFrames(runtime, 20);
    renderer.RequestScreenshot(out / "level_large_en.png");
    ui.SetRedrawNeeded();
    Frame();
    ASSERT_TRUE(std::filesystem::exists(out / "level_large_en.png"));
    // Every cell on the screen, the dragged run painted and the rest blank.
    EXPECT_TRUE(CellsShowTheModel(ReadShot(out / "level_large_en.png"), p));
    EXPECT_EQ(Model(p, 9, 0), State::Painted);
}

}  // namespace

// The two-line clue holder of expert levels, built on its own canvas off screen: its number
// views, colours, line operations, pointer signals and a screenshot of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "nonogram/board/NonogramCell.h"
#include "nonogram/board/testsupport/PuzzleTestSupport.h"
#include "nonogram/clues/ExpertLineClue.h"
#include "nonogram/signals/ClueHolderPressedSignal.h"
#include "nonogram/signals/ClueHolderReleasedInSignal.h"
#include "nonogram/signals/ClueHolderReleasedOutSignal.h"
#include "presentation/art/UiStyle.h"
#include "puzzle/scene/ClassicNonogramSegmentGraphics.h"
#include "puzzle/scene/ExpertNonogramClueHolderGraphics.h"
#include "puzzle/scene/ExpertNonogramSegmentGraphics.h"
#include "screens/testsupport/FramePixels.h"

namespace {

using namespace Quintara::Nonogram;
using PuzzleTesting::PuzzleTest;
using Quintara::Art::UiStyle;

// Two lines of 8 cells with the clue "2 (first line), 3 (across both), 1 (second line)".
std::unique_ptr<ExpertLineClue> TwoLineClue(LineType type) {
    // Both line types get the same cells, built from i and then the line, so a row clue and a
    // column clue made here differ only in the LineType handed to the constructor.
    std::vector<CellLine> lines(2);
    for (int line = 0; line < 2; ++line)
        for (int i = 0; i < 8; ++i)
            lines[line].push_back(std::make_shared<NonogramCell>(i, line, NonogramCellState::Blank, false, false));
    ExpertClue stored{2, {ExpertSegment(2, 0, 0), ExpertSegment(3, 0, 1), ExpertSegment(1, 1, 1)}};
    return std::make_unique<ExpertLineClue>(lines, stored, type);
}

// Lists the number views directly under a segment in child order. Children without a
// ClassicNonogramSegmentGraphics are passed over, so other objects under the segment do not
// disturb the comparison, but a swapped order of the halves does.
std::vector<std::string> ChildNames(const ExpertNonogramSegmentGraphics& view) {
    std::vector<std::string> names;
    for (const auto& child : view.gameObject()->children())
        if (child->GetComponent<ClassicNonogramSegmentGraphics>()) names.push_back(child->name);
    return names;
}

// Puts one row holder and one column holder under a shared canvas, each showing the same 2, 3, 1
// clue. The tests change the clue objects by hand, pass them back to the holder through
// UpdateClueColor, and then read the colours and triggers the holder reports, inject touches, or
// sample a rendered frame.
class ExpertClueHolderTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        // The game's sprites, as the level screen draws them.
        Engine::Application::Configure({.dataDir = dataDir.Path(),
                                        .packagedDataDir = QUINTARA_TEST_ASSETS,
                                        .builtContentDir = QUINTARA_BUILT_CONTENT_DIR});
        ui.Attach(runtime);
        root = Engine::GameObject::Create("Canvas");
        canvas = root->AddComponent<Engine::Canvas>();
        root->rectTransform.anchorMin = {0, 0};
        root->rectTransform.anchorMax = {1, 1};
        root->rectTransform.sizeDelta = {0, 0};
        // The clues come before the holders because Make hands them on by reference, and as
        // members they stay alive for the whole test.
        rowClue = TwoLineClue(LineType::Row);
        columnClue = TwoLineClue(LineType::Column);
        // The index given is that of the second line: 3 makes a holder for rows 2 and 3, and the 6
        // below one for columns 5 and 6. The 160 across the lines is twice the 80 that Make passes
        // to Init, one share for each half.
        row = Make("Rows", {-160, 400}, {480, 160}, 3, *rowClue);
        column = Make("Columns", {300, -200}, {160, 480}, 6, *columnClue);
    }
    ExpertNonogramClueHolderGraphics* Make(const char* name, Engine::Vector2 at, Engine::Vector2 size, int index,
                                           const LineClue& clue) {
        auto* object = Engine::GameObject::Create(name, root);
        object->rectTransform.anchoredPosition = at;
        object->rectTransform.sizeDelta = size;
        auto* holder = object->AddComponent<ExpertNonogramClueHolderGraphics>();
        holder->Init(index, clue, 80.0f, 48);
        return holder;
    }
    // The part must already have a rectangle on the canvas, as the result is dereferenced without
    // a check.
    Engine::Rect RectOf(const Engine::Behaviour* part) const {
        return *Engine::RectLayout::CanvasRectOf(*part->gameObject());
    }
    static Engine::Vector2 Centre(const Engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    void Frame() { runtime.Step(Engine::Testing::kFrame); }

    Engine::Testing::TempDir dataDir;
    Engine::Runtime runtime;
    // Declared before ui, which is constructed from it. Members are destroyed in reverse order, so
    // ui is gone before the renderer it refers to.
    Engine::SdlRenderer renderer{{"expert-clues", 540, 960, true}};
    Engine::UiSystem ui{renderer};
    Engine::GameObject* root = nullptr;
    Engine::Canvas* canvas = nullptr;
    std::unique_ptr<ExpertLineClue> rowClue, columnClue;
    ExpertNonogramClueHolderGraphics* row = nullptr;
    ExpertNonogramClueHolderGraphics* column = nullptr;
};

TEST_F(ExpertClueHolderTest, EachNumberStandsInTheHalfOfItsLineOrAcrossBoth) {
    // Make created the object as "Rows", so this name shows that the holder renames its object
    // after its line type.
    EXPECT_EQ(row->gameObject()->name, "RowClueHolder");
    EXPECT_EQ(row->GetLineInfo(2), (Line{LineType::Row, 2}));
    EXPECT_EQ(row->GetLineInfo(3), (Line{LineType::Row, 3}));
    EXPECT_TRUE(row->IsIndexFromFirstClue(2));
    EXPECT_FALSE(row->IsIndexFromFirstClue(3));
    // Initialised with line 3: its first half (line 2) takes the odd colour, line 3 the even one.
    EXPECT_EQ(row->StripColor(true), UiStyle::ClueStripOdd);
    // The flag picks the half, true for the first line and false for the second, and LastTrigger
    // reads it the same way.
    EXPECT_EQ(row->StripColor(false), UiStyle::ClueStripEven);
    EXPECT_EQ(column->StripColor(true), UiStyle::ClueStripEven);

    // An assert, because the checks below index up to 2 and must not run on a shorter list.
    ASSERT_EQ(row->Segments().size(), 3u);
    // What one number's view should look like: its child views by name, whether it spans both
    // lines or sits only in the second, whether its background shows, and its digits.
    struct Case {
        std::vector<std::string> names;
        bool dual, onlySecond, background;
        std::string text;
    };
    // In a name the first figure is the half (1 or 2, and 0 for a number across both) and the
    // second is the number's position counted from 1. The third number, in the second line,
    // therefore has ClueSegment_2_3 showing and ClueSegment_1_3_Hidden in the other half.
    const std::vector<Case> cases{{{"ClueSegment_1_1", "ClueSegment_2_1_Hidden"}, false, false, false, "2"},
                                  {{"ClueSegment_0_2"}, true, false, true, "3"},
                                  {{"ClueSegment_1_3_Hidden", "ClueSegment_2_3"}, false, true, false, "1"}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& view = *row->Segments()[i];
        EXPECT_EQ(ChildNames(view), cases[i].names);
        EXPECT_EQ(view.isDualClue, cases[i].dual);
        EXPECT_EQ(view.hasOnlySecondSegment, cases[i].onlySecond);
        EXPECT_EQ(view.expertClueBackground->enabled(), cases[i].background);
        // A spanning number has a single view, kept in firstSegment, and no second one. That is
        // why the lines below choose the view by onlySecond and look at the partner only when the
        // number is not dual.
        EXPECT_EQ(view.secondSegment == nullptr, cases[i].dual);
        const auto* shown = cases[i].onlySecond ? view.secondSegment : view.firstSegment;
        EXPECT_EQ(shown->segmentText->text, cases[i].text);
        EXPECT_TRUE(shown->segmentText->enabled());
        if (!cases[i].dual) {
            // The unused half still has its view, but with the text switched off.
            EXPECT_FALSE((cases[i].onlySecond ? view.firstSegment : view.secondSegment)->segmentText->enabled());
        }
    }

    // Rows: the first line's half above the second's; columns: on its left. The numbers nearest
    // the grid are the last ones.
    const auto first = RectOf(row->firstClueHolderImage), second = RectOf(row->secondClueHolderImage);
    // Here y grows upwards and marks the lower edge, so the first half's y meets the top of the
    // second. For the same reason the last number of a column, nearest the grid, has the smaller y
    // further down.
    EXPECT_FLOAT_EQ(first.y, second.y + second.height);
    EXPECT_FLOAT_EQ(first.width, 480.0f);
    EXPECT_FLOAT_EQ(first.height, 80.0f);
    const auto left = RectOf(column->firstClueHolderImage), right = RectOf(column->secondClueHolderImage);
    EXPECT_FLOAT_EQ(left.x + left.width, right.x);
    EXPECT_FLOAT_EQ(left.height, 480.0f);
    EXPECT_GT(Centre(RectOf(row->Segments()[2])).x, Centre(RectOf(row->Segments()[0])).x);
    EXPECT_LT(Centre(RectOf(column->Segments()[2])).y, Centre(RectOf(column->Segments()[0])).y);
    const auto upper = Centre(RectOf(row->Segments()[0]->firstSegment));
    const auto lower = Centre(RectOf(row->Segments()[2]->secondSegment));
    EXPECT_GT(upper.y, lower.y);
}

TEST_F(ExpertClueHolderTest, StateColoursAndTheLineOperationsOfOneHalf) {
    auto& views = row->Segments();
    // The spanning number fulfilled: its background turns, the others keep the initial colour.
    rowClue->Segments[1]->Fulfilled = true;
    // Repaints from the Fulfilled flags of the clue it is given. Only the 3 is set and the clue as
    // a whole is not, so the strips keep their line colours.
    row->UpdateClueColor(*rowClue);
    EXPECT_EQ(views[1]->BackgroundColor(), views[1]->fulfilledColor);
    EXPECT_EQ(views[0]->firstSegment->segmentText->color, UiStyle::ClueText);
    // The 1 has its background disabled, yet the view still keeps a colour for it that can be
    // read.
    EXPECT_EQ(views[2]->BackgroundColor(), views[2]->initialColor);
    EXPECT_EQ(row->StripColor(true), UiStyle::ClueStripOdd);
    // All fulfilled: both strips solved, every number in the holder-solved colour; broken again:
    // back segment by segment.
    for (auto& s : rowClue->Segments) s->Fulfilled = true;
    // The clue's own flag is separate from those of its segments, so the test keeps the two in
    // step by hand, here and when it breaks the line again.
    rowClue->Fulfilled = true;
    row->UpdateClueColor(*rowClue);
    EXPECT_EQ(row->StripColor(true), UiStyle::ClueStripSolved);
    EXPECT_EQ(row->StripColor(false), UiStyle::ClueStripSolved);
    EXPECT_EQ(views[1]->BackgroundColor(), views[1]->holderSolvedColor);
    EXPECT_EQ(views[0]->firstSegment->segmentText->color, views[0]->firstSegment->holderSolvedColor);
    rowClue->Fulfilled = false;
    // Only the 2 is broken. The 3 and the 1 are still fulfilled, so they go back to their
    // satisfied colours and not to the initial ones, and the rest of the test starts from this
    // mix.
    rowClue->Segments[0]->Fulfilled = false;
    row->UpdateClueColor(*rowClue);
    EXPECT_EQ(row->StripColor(false), UiStyle::ClueStripEven);
    EXPECT_EQ(views[0]->firstSegment->segmentText->color, UiStyle::ClueText);
    EXPECT_EQ(views[2]->secondSegment->segmentText->color, UiStyle::ClueTextSatisfied);

    // The second line raised and sunk: only its half and the numbers in it or across both.
    row->BackUpCurrentColor();
    row->HighlightUp(3);
    EXPECT_EQ(row->LastTrigger(false), "HolderUp");
    EXPECT_EQ(row->LastTrigger(true), "");
    EXPECT_EQ(row->StripColor(false), UiStyle::ClueStripHighlighted);
    EXPECT_EQ(row->StripColor(true), UiStyle::ClueStripOdd);
    EXPECT_EQ(views[0]->LastTrigger(), "");
    EXPECT_EQ(views[1]->LastTrigger(), "SegmentUp");
    EXPECT_EQ(views[2]->LastTrigger(), "SegmentUp");
    EXPECT_EQ(views[1]->BackgroundColor(), views[1]->highlightedColor);
    EXPECT_EQ(views[2]->secondSegment->segmentText->color, views[2]->secondSegment->highlightedColor);
    EXPECT_EQ(views[0]->firstSegment->segmentText->color, UiStyle::ClueText);
    row->HighlightDown(3);
    EXPECT_EQ(row->LastTrigger(false), "HolderDown");
    EXPECT_EQ(row->StripColor(false), UiStyle::ClueStripEven);
    EXPECT_EQ(views[1]->BackgroundColor(), views[1]->fulfilledColor);
    EXPECT_EQ(views[2]->secondSegment->segmentText->color, UiStyle::ClueTextSatisfied);
    EXPECT_EQ(views[0]->LastTrigger(), "");
    row->FullHighlightUp(2);
    EXPECT_EQ(row->LastTrigger(true), "HolderBump");
    EXPECT_EQ(views[0]->LastTrigger(), "SegmentBump");
    EXPECT_EQ(views[2]->LastTrigger(), "SegmentDown") << "a second-line number ignores the first line";
    row->Unhighlight(2);
    EXPECT_EQ(row->LastTrigger(true), "HolderUnhighlight");
    EXPECT_EQ(row->StripColor(true), UiStyle::ClueStripOdd);

    // Error and no-error marks cover both halves and every number; a restore brings back the backup.
    row->ApplyErrorColor();
    EXPECT_EQ(row->StripColor(true), UiStyle::ClueStripError);
    EXPECT_EQ(row->StripColor(false), UiStyle::ClueStripError);
    EXPECT_EQ(views[1]->BackgroundColor(), views[1]->errorColor);
    // Applied straight over the error colours with no restore between them, so one mark has to
    // replace the other completely.
    row->ApplyNoErrorsColor();
    EXPECT_EQ(row->StripColor(false), UiStyle::ClueStripNoErrors);
    EXPECT_EQ(views[1]->BackgroundColor(), views[1]->noErrorColor);
    // Goes back to the colours saved before the first highlight, not to the error mark that came
    // just before this one.
    row->RestoreBackedUpColor();
    EXPECT_EQ(row->StripColor(false), UiStyle::ClueStripEven);
    EXPECT_EQ(views[1]->BackgroundColor(), views[1]->fulfilledColor);
    // Highlight without animation, on one half; hide and show both.
    row->ApplyHighlightedColor(2);
    EXPECT_EQ(row->StripColor(true), UiStyle::ClueStripHighlighted);
    EXPECT_EQ(row->StripColor(false), UiStyle::ClueStripEven);
    EXPECT_EQ(views[0]->firstSegment->segmentText->color, views[0]->firstSegment->highlightedColor);
    row->Hide();
    // Hiding works through the transparency of each half's canvas group, so both groups have to
    // change.
    EXPECT_EQ(row->firstCanvasGroup->alpha, 0.0f);
    EXPECT_EQ(row->secondCanvasGroup->alpha, 0.0f);
    row->Show();
    EXPECT_EQ(row->secondCanvasGroup->alpha, 1.0f);
}

TEST_F(ExpertClueHolderTest, PressingAHalfSendsItsOwnLine) {
    // Declared before the listeners, which write to it by reference, so it outlives them.
    std::vector<std::string> seen;
    auto pressed = dispatcher->AddScopedListener<ClueHolderPressedSignal>([&](const auto* s) {
        seen.push_back("pressed " + std::to_string(static_cast<int>(s->LineType)) + " " + std::to_string(s->LineIndex));
    });
    auto in = dispatcher->AddScopedListener<ClueHolderReleasedInSignal>(
        [&](const auto* s) { seen.push_back("in " + std::to_string(s->LineIndex)); });
    auto out = dispatcher->AddScopedListener<ClueHolderReleasedOutSignal>(
        [&](const auto* s) { seen.push_back("out " + std::to_string(s->LineIndex)); });
    Frame();
    // Runs one frame after each event, so that press, move and release are handled one at a time.
    // With equal points it is a plain tap; with different ones the pointer has left the starting
    // place before it is released.
    auto tap = [&](Engine::Vector2 down, Engine::Vector2 up) {
        ui.Input().InjectPointerDown(*canvas, down, 0);
        Frame();
        ui.Input().InjectPointerMove(*canvas, up, 0);
        Frame();
        ui.Input().InjectPointerUp(*canvas, up, 0);
        Frame();
    };
    // Away from the numbers, so the press lands on the strips themselves.
    const auto upperRow = RectOf(row->firstClueHolderImage), lowerRow = RectOf(row->secondClueHolderImage);
    const Engine::Vector2 upper{upperRow.x + 40, upperRow.y + upperRow.height / 2};
    const Engine::Vector2 lower{lowerRow.x + 40, lowerRow.y + lowerRow.height / 2};
    tap(lower, lower);
    tap(upper, upper);
    tap(lower, {20, 20});  // released away from the holder
    const auto rightColumn = RectOf(column->secondClueHolderImage);
    // Measured 40 down from the top edge, because a column's numbers gather at the bottom, next to
    // the grid.
    const Engine::Vector2 right{rightColumn.x + rightColumn.width / 2, rightColumn.y + rightColumn.height - 40};
    tap(right, right);
    EXPECT_EQ(seen, (std::vector<std::string>{"pressed 1 3", "in 3", "pressed 1 2", "in 2", "pressed 1 3", "out 3",
                                              "pressed 0 6", "in 6"}));
}

// The holders at the start, in mid-play (a number fulfilled, the second row raised) and solved.
// Written to QUINTARA_SCREENSHOT_DIR when it is set.
TEST_F(ExpertClueHolderTest, ScreenshotsAtStartInMidPlayAndSolved) {
    Engine::Testing::TempDir dir;
    const char* outDir = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const std::filesystem::path out = outDir ? std::filesystem::path(outDir) : dir.Path();
    // Asks for the picture first, then forces a redraw and steps once more, since the file is
    // written by a frame drawn after the request. Without the forced redraw, a screen where
    // nothing changed might not be drawn again.
    auto shoot = [&](const std::string& name) {
        const auto file = out / ("expert_clues_" + name + ".png");
        Engine::Testing::StepFrames(runtime, 2);
        renderer.RequestScreenshot(file);
        ui.SetRedrawNeeded();
        Frame();
        // An expectation and not an assert, because gtest's fatal checks can only be used in
        // functions that return void, and this lambda returns the pixels.
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        return PixelTesting::ReadPng(file);
    };
    auto screen = [&](Engine::Vector2 at) { return canvas->CanvasToScreen(at); };
    // A point of the strip clear of the numbers, and one of the spanning number's background
    // beside its digit.
    const auto upperRow = RectOf(row->firstClueHolderImage), lowerRow = RectOf(row->secondClueHolderImage);
    // Worked out once, before the first shot, so that all three pictures are sampled at the same
    // pixels and only the colours can differ.
    const auto upperStrip = screen({upperRow.x + 60, upperRow.y + upperRow.height / 2});
    const auto lowerStrip = screen({lowerRow.x + 60, lowerRow.y + lowerRow.height / 2});
    const auto spanning = RectOf(row->Segments()[1]);
    const auto beside = screen({spanning.x + 12, spanning.y + spanning.height / 2 + 50});

    const auto start = shoot("start");
    EXPECT_TRUE(PixelTesting::Shows(start, int(upperStrip.x), int(upperStrip.y), UiStyle::ClueStripOdd, 12));
    EXPECT_TRUE(PixelTesting::Shows(start, int(lowerStrip.x), int(lowerStrip.y), UiStyle::ClueStripEven, 12));
    EXPECT_TRUE(PixelTesting::Shows(start, int(beside.x), int(beside.y), row->Segments()[1]->initialColor, 12));

    rowClue->Segments[1]->Fulfilled = true;
    row->UpdateClueColor(*rowClue);
    row->BackUpCurrentColor();
    // Comes after UpdateClueColor, so the picture shows the highlight lying over the 3's fulfilled
    // colour; the backup is taken between the two, while the colours are still plain.
    row->HighlightUp(3);
    const auto mid = shoot("mid");
    EXPECT_TRUE(PixelTesting::Shows(mid, int(lowerStrip.x), int(lowerStrip.y), UiStyle::ClueStripHighlighted, 12));
    EXPECT_TRUE(PixelTesting::Shows(mid, int(beside.x), int(beside.y), row->Segments()[1]->highlightedColor, 12));

    row->HighlightDown(3);
    // Goes through raw pointers because a braced list copies its elements and a unique_ptr cannot
    // be copied.
    for (auto* clue : {rowClue.get(), columnClue.get()}) {
        for (auto& s : clue->Segments) s->Fulfilled = true;
        clue->Fulfilled = true;
    }
    row->UpdateClueColor(*rowClue);
    // The column is solved for the sake of the picture; the checks below sample only the row
    // holder.
    column->UpdateClueColor(*columnClue);
    const auto solved = shoot("solved");
    EXPECT_TRUE(PixelTesting::Shows(solved, int(upperStrip.x), int(upperStrip.y), UiStyle::ClueStripSolved, 12));
    EXPECT_TRUE(PixelTesting::Shows(solved, int(beside.x), int(beside.y), row->Segments()[1]->holderSolvedColor, 12));
}

}  // namespace

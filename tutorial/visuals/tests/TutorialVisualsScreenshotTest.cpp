// The tutorial visuals over the first level's board, as the tutorial shows them: the bubble in
// three languages, the pixel picture drawing, the hand mid-demonstration under a line spotlight,
// and a row spotlight with its arrows. Written to QUINTARA_SCREENSHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiStyle.h"
#include "puzzle/scene/ClassicNonogramClueHolderGraphics.h"
#include "puzzle/scene/NonogramCellGraphics.h"
#include "screens/testsupport/FramePixels.h"
#include "tutorial/visuals/FocusArrow.h"
#include "tutorial/visuals/FocusSpotlight.h"
#include "tutorial/visuals/PaintingHand.h"
#include "tutorial/visuals/PixelArtRenderer.h"
#include "tutorial/visuals/SpeechBubbleGraphics.h"
#include "tutorial/visuals/UiPlacement.h"
#include "tutorial/visuals/tests/VisualsTestSupport.h"

namespace {

using Anchor = Quintara::Tutorial::FocusArrow::Anchor;
using PixelTesting::Differing;
using PixelTesting::Over;
using PixelTesting::Showing;
using PixelTesting::Shows;
using Quintara::Nonogram::NonogramCellState;
using Style = Quintara::Art::UiStyle;
using namespace Quintara::Tutorial;
using VisualsTesting::VisualsTest;
namespace L = OstrelLocalization::UI;

class Host : public Engine::Behaviour {};

class TutorialVisualsScreenshotTest : public VisualsTest {
protected:
    void SetUp() override {
        VisualsTest::SetUp();
        parts = OpenLevel();
        ASSERT_TRUE(parts.board && parts.board->IsBuilt());
        out = ScreenshotDir(dir.Path());
        host = Engine::GameObject::Create("Host", tutorialLayer)->AddComponent<Host>();
    }
    // Draws the next frame into out/<name>.png and reads it back.
    Engine::PixelBuffer Expect(const std::string& name) {
        const auto file = out / (name + ".png");
        EXPECT_TRUE(Shoot(file)) << file;
        std::string error;
        auto frame = PixelTesting::ReadPng(file, &error);
        EXPECT_EQ(frame.width, 540) << error;
        return frame;
    }
    // Where the centre of a cell of the board shows on the screen, in whole pixels.
    std::pair<int, int> CellPixel(int x, int y) const {
        const auto at = canvas->CanvasToScreen(parts.board->CellCanvasCenter(x, y));
        return {int(at.x), int(at.y)};
    }
    ::testing::AssertionResult CellShows(const Engine::PixelBuffer& frame, int x, int y, Engine::Color colour) const {
        const auto [px, py] = CellPixel(x, y);
        return PixelTesting::Shows(frame, px, py, colour, 8);
    }
    Quintara::Nonogram::NonogramScene::Parts parts;
    std::filesystem::path out;
    Host* host = nullptr;
};

TEST_F(TutorialVisualsScreenshotTest, TheBubbleOverTheBoardInEnglishSpanishAndGerman) {
    auto& bubble = SpeechBubbleGraphics::Create(*tutorialLayer);
    const auto* label = bubble.gameObject()->FindChild("Balloon")->FindChild("Label")->GetComponent<Engine::Text>();
    std::vector<Engine::PixelBuffer> shots;
    for (const char* language : {"en", "es", "de"}) {
        SCOPED_TRACE(language);
        L::Localization::SetCurrentLanguage(language);
        host->StartRoutine(bubble.Show({"VisualsPageLocaleKey"}, true, {}));
        Seconds(1.5);
        shots.push_back(Expect(std::string("tutorial_bubble_") + language));
        EXPECT_EQ(label->text, L::Localization::Get("VisualsPageLocaleKey").value_or("?"));
        const auto& shot = shots.back();
        // The mascot at the bottom left; the balloon's white card over the tool bar beside it.
        EXPECT_GT(Showing(shot, 0, 800, 140, 960, Style::Accent), 1000) << "the mascot";
        EXPECT_TRUE(Shows(shot, 200, 915, Style::Board)) << "the balloon";
        EXPECT_TRUE(Shows(shot, 510, 840, Style::Board)) << "the balloon";
        PressBack();
        Frames(9);
        if (std::string(language) == "en") {
            // Going: the balloon shrinks off the tool bar's pencil.
            const auto closing = Expect("tutorial_bubble_closing_en");
            EXPECT_FALSE(Shows(closing, 200, 915, Style::Board));
        }
        Seconds(1.5);
        EXPECT_FALSE(bubble.gameObject()->activeSelf());
    }
    // The balloon's text in each language.
    EXPECT_GT(Differing(shots[0], shots[1], 150, 820, 530, 940), 300);
    EXPECT_GT(Differing(shots[0], shots[2], 150, 820, 530, 940), 300);
}

TEST_F(TutorialVisualsScreenshotTest, ThePixelPictureDrawingBesideTheKeptMascot) {
    // The first level's picture, as its level file colours it.
    const char* rows[] = {"yyyy.", "yky..", "yy...", "yyy..", "oooo."};
    auto picture = std::make_shared<Engine::Texture>(5, 5);
    for (int row = 0; row < 5; ++row)
        for (int x = 0; x < 5; ++x) {
            const char c = rows[row][x];
            const Engine::Color colour = c == 'y'   ? Engine::ColorFromBytes(0xf9, 0xc7, 0x4f)
                                         : c == 'o' ? Engine::ColorFromBytes(0xf0, 0x8a, 0x4b)
                                         : c == 'k' ? Engine::ColorFromBytes(0x3d, 0x40, 0x5b)
                                                    : Engine::Color::clear();
            picture->SetPixel(x, 4 - row, colour);
        }
    picture->Apply();
    auto& art = PixelArtRenderer::Create(*tutorialLayer, picture);
    art.gameObject()->rectTransform.anchoredPosition = {0, 160};
    auto& bubble = SpeechBubbleGraphics::Create(*tutorialLayer);
    host->StartRoutine(bubble.Show({"VisualsPageLocaleKey"}, false, {}));
    art.Draw();
    Seconds(1.6);
    const auto drawing = Expect("tutorial_pixelart_drawing_en");
    Seconds(2.0);
    const auto drawn = Expect("tutorial_pixelart_drawn_en");

    // The picture on its white card, a square per pixel, 64 pixels apart from the top left one:
    // while drawing, the top row is there and the bottom row not yet; drawn, every pixel is.
    auto square = [](int x, int row) { return std::pair{140 + 64 * x, 270 + 64 * row}; };
    for (int row = 0; row < 5; ++row)
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << x);
            const auto [px, py] = square(x, row);
            const auto wanted = picture->GetPixel(x, 4 - row);
            EXPECT_TRUE(Shows(drawn, px, py, wanted.a > 0 ? wanted : Style::Board));
            if (row == 0) {
                EXPECT_TRUE(Shows(drawing, px, py, wanted.a > 0 ? wanted : Style::Board));
            } else if (row == 4) {
                EXPECT_TRUE(Shows(drawing, px, py, Style::Board));
            }
        }
}

TEST_F(TutorialVisualsScreenshotTest, TheHandMidDemonstrationUnderAColumnSpotlight) {
    auto& spotlight = FocusSpotlight::Create(*tutorialLayer);
    auto& hand = PaintingHand::Create(*tutorialLayer);
    auto* clue = parts.board->CluesViews().ColumnHolders[0];
    std::vector<Quintara::Nonogram::NonogramCellGraphics*> cells;
    for (int y = 0; y < 5; ++y) cells.push_back(parts.board->Cell(0, y));
    int dismissed = 0;
    hand.MoveOnCells(
        cells, clue, false, [&] { spotlight.Dismiss(); }, false);
    spotlight.Focus(
        *clue->gameObject(), *parts.board->Cell(0, 4)->gameObject(), [&] { ++dismissed; }, true);
    ASSERT_TRUE(runtime.RunUntil([&] { return cells[2]->visualState() == NonogramCellState::Painted; }, 600));
    Frames(6);
    const auto mid = Expect("tutorial_hand_mid_en");
    ASSERT_TRUE(runtime.RunUntil([&] { return clue->StripColor() == Style::ClueStripSolved; }, 600));
    Frames(20);
    const auto thumb = Expect("tutorial_hand_thumb_en");

    // The hand has painted the column's top three cells; the spotlight leaves the column bright
    // and dims the rest of the board.
    const Engine::Color dimmedBlank = Over(Style::Overlay, Style::Board);
    for (int y = 0; y < 3; ++y) EXPECT_TRUE(CellShows(mid, 0, y, Style::PaintedCell)) << "cell 0, " << y;
    EXPECT_TRUE(CellShows(mid, 0, 4, Style::Board));
    EXPECT_TRUE(CellShows(mid, 3, 4, dimmedBlank));
    // At the end the whole column is painted (the hand's thumb rests on the last cell) and its
    // clue shows solved, still in the light.
    for (int y = 0; y < 4; ++y) EXPECT_TRUE(CellShows(thumb, 0, y, Style::PaintedCell)) << "cell 0, " << y;
    EXPECT_TRUE(Shows(thumb, 125, 200, Style::ClueStripSolved)) << "the column's clue";
    EXPECT_TRUE(CellShows(thumb, 3, 4, dimmedBlank));
    ASSERT_TRUE(runtime.RunUntil([&] { return dismissed == 1; }, 600));
    Seconds(1.1);
    EXPECT_FALSE(spotlight.gameObject()->activeSelf());
}

TEST_F(TutorialVisualsScreenshotTest, ARowSpotlightWithArrowsOnAClueAndAnArea) {
    auto& spotlight = FocusSpotlight::Create(*tutorialLayer);
    auto* rowClue = parts.board->CluesViews().RowHolders[2];
    spotlight.Focus(*rowClue->gameObject(), *parts.board->Cell(4, 2)->gameObject(), {}, true);
    // An arrow on the row clue's first number (a row's tracked line), and one at the area of
    // rows 0 and 1 beside the last cell of row 0, as the first level points at them.
    auto& onClue = FocusArrow::Create(*tutorialLayer);
    onClue.ShowArrow(*rowClue->Segments()[0].text->gameObject(), Anchor::Left);
    auto& onArea = FocusArrow::Create(*tutorialLayer);
    auto* last = parts.board->Cell(4, 0)->gameObject();
    const auto at = UiPlacement::WorldPosition(*last);
    const auto cell = Engine::RectLayout::CanvasRectOf(*last);
    ASSERT_TRUE(cell);
    onArea.ShowArrow(Engine::Rect{at.x, at.y, cell->width, cell->height * 2}, Anchor::Right);
    auto& onColumn = FocusArrow::Create(*tutorialLayer);
    onColumn.ShowArrow(*parts.board->CluesViews().ColumnHolders[1]->Segments()[0].text->gameObject(), Anchor::Top);
    Seconds(1.2);
    const auto shot = Expect("tutorial_spotlight_arrows_en");

    // Row 2 in the light, the other rows dimmed.
    for (int x = 0; x < 5; ++x) {
        EXPECT_TRUE(CellShows(shot, x, 2, Style::Board)) << "cell " << x << ", 2";
        EXPECT_TRUE(CellShows(shot, x, 0, Over(Style::Overlay, Style::Board))) << "cell " << x << ", 0";
    }
    // The three orange arrows: left of the row's clue, right of the area, above column 1's clue.
    EXPECT_GT(Showing(shot, 0, 475, 60, 525, Style::Primary), 200) << "on the row's clue";
    EXPECT_GT(Showing(shot, 470, 390, 540, 440, Style::Primary), 200) << "at the area";
    EXPECT_GT(Showing(shot, 200, 165, 260, 225, Style::Primary), 200) << "on the column's clue";
}

}  // namespace

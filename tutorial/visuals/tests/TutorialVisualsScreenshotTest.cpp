// The tutorial visuals over the first level's board, as the tutorial shows them: the bubble in
// three languages, the pixel picture drawing, the hand mid-demonstration under a line spotlight,
// and a row spotlight with its arrows. Written to QUINTARA_SCREENSHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzle/scene/ClassicClueHolderView.h"
#include "puzzle/scene/NonogramCellView.h"
#include "puzzle/scene/ScenePalette.h"
#include "tutorial/visuals/FocusArrow.h"
#include "tutorial/visuals/FocusSpotlight.h"
#include "tutorial/visuals/PaintingHand.h"
#include "tutorial/visuals/PixelArtRenderer.h"
#include "tutorial/visuals/SpeechBubbleGraphics.h"
#include "tutorial/visuals/UiPlacement.h"
#include "tutorial/visuals/tests/VisualsTestSupport.h"

namespace {

using Anchor = Quintara::Tutorial::FocusArrow::Anchor;
using Quintara::Nonogram::NonogramCellState;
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
    void Expect(const std::string& name) {
        const auto file = out / (name + ".png");
        EXPECT_TRUE(Shoot(file)) << file;
    }
    Quintara::Nonogram::NonogramScene::Parts parts;
    std::filesystem::path out;
    Host* host = nullptr;
};

TEST_F(TutorialVisualsScreenshotTest, TheBubbleOverTheBoardInEnglishSpanishAndGerman) {
    auto& bubble = SpeechBubbleGraphics::Create(*tutorialLayer);
    for (const char* language : {"en", "es", "de"}) {
        L::Localization::SetCurrentLanguage(language);
        host->StartRoutine(bubble.Show({"VisualsPageLocaleKey"}, true, {}));
        Seconds(1.5);
        Expect(std::string("tutorial_bubble_") + language);
        PressBack();
        Frames(9);
        if (std::string(language) == "en") Expect("tutorial_bubble_closing_en");
        Seconds(1.5);
        EXPECT_FALSE(bubble.gameObject()->activeSelf());
    }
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
    Expect("tutorial_pixelart_drawing_en");
    Seconds(2.0);
    Expect("tutorial_pixelart_drawn_en");
}

TEST_F(TutorialVisualsScreenshotTest, TheHandMidDemonstrationUnderAColumnSpotlight) {
    auto& spotlight = FocusSpotlight::Create(*tutorialLayer);
    auto& hand = PaintingHand::Create(*tutorialLayer);
    auto* clue = parts.board->CluesViews().ColumnHolders[0];
    std::vector<Quintara::Nonogram::NonogramCellView*> cells;
    for (int y = 0; y < 5; ++y) cells.push_back(parts.board->Cell(0, y));
    int dismissed = 0;
    hand.MoveOnCells(
        cells, clue, false, [&] { spotlight.Dismiss(); }, false);
    spotlight.Focus(
        *clue->gameObject(), *parts.board->Cell(0, 4)->gameObject(), [&] { ++dismissed; }, true);
    ASSERT_TRUE(runtime.RunUntil([&] { return cells[2]->visualState() == NonogramCellState::Painted; }, 600));
    Frames(6);
    Expect("tutorial_hand_mid_en");
    ASSERT_TRUE(
        runtime.RunUntil([&] { return clue->StripColor() == Quintara::Nonogram::ScenePalette::HolderSolved; }, 600));
    Frames(20);
    Expect("tutorial_hand_thumb_en");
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
    Expect("tutorial_spotlight_arrows_en");
}

}  // namespace

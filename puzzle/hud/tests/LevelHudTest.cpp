#include <regex>

#include "engine/testsupport/LogCapture.h"
#include "nonogram/signals/NonogramFinishedSignal.h"
#include "nonogram/signals/ZoomChangedSignal.h"
#include "presentation/art/UiStyle.h"
#include "puzzle/hud/NonogramAudio.h"
#include "puzzle/hud/NonogramBackground.h"
#include "puzzle/hud/NonogramBottomHud.h"
#include "puzzle/hud/NonogramTopHud.h"
#include "puzzle/hud/PauseGraphics.h"
#include "puzzle/lives/NonogramHealthController.h"
#include "puzzle/lives/UIHealthCounter.h"
#include "puzzle/testsupport/LevelScreenTestSupport.h"

namespace {

using namespace LevelScreenTesting;
using Quintara::Art::UiStyle;

class LevelHudTest : public LevelScreenTest {
protected:
    NonogramTopHud& Top() { return *dynamic_cast<NonogramTopHud*>(screen->topHud.Get()); }
    NonogramBottomHud& Bottom() { return *dynamic_cast<NonogramBottomHud*>(screen->bottomHud.Get()); }
    NonogramBackground& Background() { return *Engine::FindObjectOfType<NonogramBackground>(); }
    std::vector<bool> Icons() {
        std::vector<bool> icons;
        for (const auto& icon : Top().healthCounter->HealthContainers()) icons.push_back(icon && icon->IsHealed());
        return icons;
    }
};

TEST_F(LevelHudTest, TopBarShowsTheLevelTheTimeAndTheLivesLeft) {
    OpenLevel();
    ASSERT_TRUE(screen->topHud && screen->bottomHud && screen->powerupSystem && screen->applicationHooks);
    EXPECT_EQ(Top().packNameText->text, "Pack 1");  // no content title for this package: its id
    EXPECT_EQ(Top().levelIndexText->text, "Level 07  \u00B7  3x3");
    EXPECT_TRUE(std::regex_match(Top().timerAlt->text, std::regex(R"(\d\d:\d\d)"))) << Top().timerAlt->text;

    // Lives are on for this package: the icons and the timer beside them.
    EXPECT_TRUE(Top().timerContentAlt->activeSelf());
    EXPECT_FALSE(Top().timerContent->activeSelf());
    EXPECT_EQ(Icons(), (std::vector<bool>{true, true, true}));
    Paint(2, 0);  // not in the picture: refused, one life lost
    EXPECT_EQ(Icons(), (std::vector<bool>{true, true, false}));

    // A restart sets the icons up again; the lives left carry over.
    screen->ReloadCurrentLevel();
    Frames(1);
    EXPECT_EQ(Top().healthCounter->HealthContainers().size(), 3u);
    EXPECT_EQ(Icons(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Top().healthCounter->counterContainer->childCount(), 3);
}

TEST_F(LevelHudTest, WithoutLivesTheTimerStandsAloneAndIsPausedWithThePopup) {
    package->Id = "First_Steps";  // excluded from lives by the remote record
    OpenLevel();
    EXPECT_FALSE(Top().healthCounter->IsEnabled());
    EXPECT_FALSE(Top().healthCounter->counterContainer->activeInHierarchy());
    EXPECT_TRUE(Top().timerContent->activeSelf());
    EXPECT_FALSE(Top().timerContentAlt->activeSelf());

    ASSERT_TRUE(Tap(Top().pauseButton));
    ASSERT_NE(WaitForOpenPopup<PauseGraphics>(), nullptr);
    EXPECT_FALSE(screen->Board()->IsTimerRunning());
    EXPECT_TRUE(PauseGraphics::InPause);
    const std::string shown = Top().timer->text;
    Frames(130);  // two refreshes of the timer
    EXPECT_EQ(Top().timer->text, shown);
}

TEST_F(LevelHudTest, ToolsFollowTheSelectionAndTheBackdropFollowsTheTool) {
    OpenLevel();
    auto image = [](const Engine::Ref<Engine::Button>& b) { return b->GetComponent<Engine::Image>()->color; };
    EXPECT_EQ(image(Bottom().pencilTool), UiStyle::Accent);
    EXPECT_EQ(image(Bottom().crossTool), UiStyle::Secondary);

    ASSERT_TRUE(Tap(Bottom().crossTool));
    EXPECT_EQ(screen->SelectedTool(), NonogramToolButtons::Cross);
    EXPECT_EQ(NonogramBottomHud::LastToolButtonClicked, NonogramToolButtons::Cross);
    EXPECT_EQ(image(Bottom().crossTool), UiStyle::Accent);
    EXPECT_EQ(image(Bottom().pencilTool), UiStyle::Secondary);
    EXPECT_EQ(Background().Picture(), Background().crossToolImage);
    EXPECT_TRUE(Background().InvertedScrolling);

    // A restart gives the pencil back.
    screen->ReloadCurrentLevel();
    EXPECT_EQ(screen->SelectedTool(), NonogramToolButtons::Pencil);
    EXPECT_EQ(NonogramBottomHud::LastToolButtonClicked, NonogramToolButtons::Pencil);
    EXPECT_EQ(image(Bottom().pencilTool), UiStyle::Accent);
    EXPECT_EQ(Background().Picture(), Background().pencilToolImage);
    EXPECT_FALSE(Background().InvertedScrolling);

    // The won level shows the default backdrop whatever the tool.
    ASSERT_TRUE(Tap(Bottom().crossTool));
    dispatcher->Dispatch(NonogramFinishedSignal(true));
    EXPECT_EQ(Background().Picture(), Background().defaultImage);
    EXPECT_FALSE(Background().InvertedScrolling);
}

TEST_F(LevelHudTest, UndoIsEnabledExactlyWhileAMoveCanBeUndone) {
    package->Id = "First_Steps";  // without lives, where a correct mark can be taken back
    OpenLevel();
    EXPECT_FALSE(Bottom().undoButton->interactable);
    Paint(0, 0);
    EXPECT_TRUE(Bottom().undoButton->interactable);
    ASSERT_TRUE(Tap(Bottom().undoButton));
    EXPECT_EQ(screen->Board()->Cell(0, 0).State(), NonogramCellState::Blank);
    EXPECT_FALSE(Bottom().undoButton->interactable);
    // A disabled button ignores the tap.
    Paint(1, 0);
    Paint(0, 0);
    ASSERT_TRUE(Tap(Bottom().undoButton));
    ASSERT_TRUE(Tap(Bottom().undoButton));
    EXPECT_EQ(States(*screen->Board())[0], "...");
    EXPECT_FALSE(Bottom().undoButton->interactable);
}

// With lives on, a correct mark stays: the undo button does not offer to take it back, before or
// after a tap; a wrong mark costs a life and is corrected, which leaves nothing to undo either.
TEST_F(LevelHudTest, WithLivesUndoStaysDisabledForMarksTheRulesKeep) {
    OpenLevel();  // Pack_1 plays with lives
    ASSERT_TRUE(screen->HealthController() && screen->HealthController()->IsActive());
    Paint(0, 0);  // in the picture
    EXPECT_EQ(screen->Board()->Cell(0, 0).State(), NonogramCellState::Painted);
    EXPECT_FALSE(Bottom().undoButton->interactable);
    ASSERT_TRUE(Tap(Bottom().undoButton));
    EXPECT_EQ(screen->Board()->Cell(0, 0).State(), NonogramCellState::Painted);
    Cross(2, 0);  // outside the picture
    EXPECT_FALSE(Bottom().undoButton->interactable);
    Paint(1, 1);  // wrong: a life, and the cell is crossed for the player
    EXPECT_EQ(screen->Board()->Cell(1, 1).State(), NonogramCellState::Crossed);
    EXPECT_FALSE(Bottom().undoButton->interactable);
}

TEST_F(LevelHudTest, ZoomButtonSwitchesTheBoardScaleAndSaysSo) {
    OpenLevel();
    int zoomSignals = 0;
    auto listener = dispatcher->AddScopedListener<ZoomChangedSignal>([&](const ZoomChangedSignal*) { ++zoomSignals; });
    ASSERT_TRUE(Tap(Bottom().zoomButton));
    ASSERT_TRUE(Tap(Bottom().zoomButton));
    EXPECT_EQ(zoom.scales, (std::vector<float>{NonogramBottomHud::ZoomedInScale, 1.0f}));
    EXPECT_EQ(zoomSignals, 2);
}

TEST_F(LevelHudTest, EraseModeHasNeitherCrossNorUndo) {
    mode = NonogramGameMode::Erase;
    OpenLevel();
    EXPECT_FALSE(Bottom().crossTool->gameObject()->activeSelf());
    EXPECT_FALSE(Bottom().undoButton->gameObject()->activeSelf());
    EXPECT_TRUE(Bottom().pencilTool->gameObject()->activeSelf());
    EXPECT_EQ(Bottom().toolsHolderImage->color.a, 0.0f);
}

TEST_F(LevelHudTest, CellSoundsFollowTheNewState) {
    OpenLevel();
    auto* sounds = Engine::FindObjectOfType<NonogramAudio>();
    ASSERT_NE(sounds, nullptr);
    struct Case {
        NonogramCellState state;
        const char* sound;  // null: none, a notice instead
        const char* notice;
    };
    const std::vector<Case> cases = {
        {NonogramCellState::Blank, NonogramAudio::CellCleanSound, nullptr},
        {NonogramCellState::Painted, NonogramAudio::CellPencilSound, nullptr},
        {NonogramCellState::Crossed, NonogramAudio::CellCrossSound, nullptr},
        {NonogramCellState::PaintedByPowerup, nullptr, NonogramAudio::PaintedByPowerupNotice},
        {NonogramCellState::CrossedByPowerup, nullptr, NonogramAudio::CrossedByPowerupNotice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(LetterOf(c.state));
        Engine::Testing::LogCapture log;
        audio->played.clear();
        sounds->PlayCellSFX(c.state);
        if (c.sound) {
            ASSERT_EQ(audio->played.size(), 1u);
            EXPECT_EQ(audio->played[0].first, c.sound);
        } else {
            EXPECT_TRUE(audio->played.empty());
            EXPECT_EQ(log.Count(c.notice), 1);
        }
    }
}

}  // namespace

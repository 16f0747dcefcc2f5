/*
 * Plays the first level's script as one long coroutine: InternalRun shows, waits and moves on, and
 * each co_await holds it until the bubble, spotlight, animation or player is done. Steps are
 * counted by calling MarkStepCompletion as they begin, so the calls must stay in order and equal
 * the 17 that GuidedTutorialConfig lists for level 1. The grid lock, the clues and the blocked
 * cells are shared with the base class, which opens the board line by line as the script tracks
 * it. A skip or failure stops the script inside a wait, so cleaning up belongs in EndTutorial and
 * not after a co_await.
 */
#include "tutorial/first/FirstLevelTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectLayout.h"
#include "nonogram/board/NonogramBoard.h"
#include "puzzle/hud/NonogramBottomHud.h"
#include "puzzle/hud/NonogramTopHud.h"
#include "puzzle/powerups/PowerupSelectorView.h"
#include "puzzle/scene/CluesView.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramCellGraphics.h"
#include "startup/scenes/IBackKeyLocker.h"
#include "startup/services/GameServices.h"
#include "tutorial/visuals/PixelArtRenderer.h"
#include "tutorial/visuals/SpeechBubbleGraphics.h"

namespace Quintara::Tutorial {

using Nonogram::LineType;
using Nonogram::NonogramCellState;

void FirstLevelTutorial::StartTutorial() {
    // The base resets the board and redraws it first; the grid and clues are hidden after that, so
    // the redraw cannot come later than the hiding.
    GuidedTutorialGraphics::StartTutorial();
    if (boardGraphics) {
        boardGraphics->HideGrid();
        boardGraphics->CluesViews().HideAllClues();
    }
}

void FirstLevelTutorial::EndTutorial() {
    if (TutorialEnded()) return;
    // Runs before the base marks the tutorial as ended, so an end in the middle of the buttons
    // animation still removes its back-key entry and hides its layer.
    DismissButtonsAnimation();
    GuidedTutorialGraphics::EndTutorial();
    // The first level is played to its end without a visible timer.
    if (topHud) topHud->SetTimerVisible(false);
}

Engine::Routine FirstLevelTutorial::DrawPixelArt() {
    if (boardGraphics) boardGraphics->LockGrid();
    // The bubble's callback and this routine share the awaiter, so it stays valid whichever of
    // them finishes last.
    auto awaiter = std::make_shared<AwaiterMoveNextStep>(cancellationToken);
    const std::vector<std::string> page1{Step1LocaleKey};
    if (speechBubbleGraphics)
        StartRoutine(speechBubbleGraphics->Show(page1, false, [awaiter] { awaiter->MoveNextStep(); }));
    // The bubble was started as a separate routine, so the drawing runs while the text is showing;
    // the step then waits for the bubble, not for the drawing.
    if (pixelArtDrawer) pixelArtDrawer->Draw();
    co_await AwaitFinishStep(awaiter);

    // The picture leaves; the back key does nothing meanwhile, and a skip waits for its end.
    auto locker = ServiceLocator::GameServices::GetService<SceneManagement::IBackKeyLocker>();
    // Each PushLock needs its PopLock. The wait between them ignores the skip token, because a
    // wait that honoured it would never return after a skip and the back key would stay locked.
    if (locker) locker->PushLock();
    if (pixelArtDrawer) {
        // The task is held by a shared pointer so that the polled check can keep asking it for as
        // long as the wait lasts.
        auto closing = std::make_shared<KVKit::Task<void>>(pixelArtDrawer->Close());
        auto gone = [closing] {
            if (closing->IsFaulted()) closing->Result();  // its failure fails the step
            return closing->IsCompleted();
        };
        co_await Wait(gone, {.useToken = false, .timeLimit = AnimationTimeLimit, .what = "the picture's close"});
    }
    if (locker) locker->PopLock();
    // A skip requested during the close was put off by useToken = false and is acted on here.
    co_await EndIfSkipped();
    if (boardGraphics) boardGraphics->UnlockGrid();
}

Engine::Routine FirstLevelTutorial::ShowButtonsAnimation() {
    if (boardGraphics) boardGraphics->LockGrid();
    if (!onboardingButtons) co_return;
    onboardingButtons->gameObject()->SetActive(true);
    // Playing the current state from time 0 restarts the clip, and taking the name from the
    // animator avoids repeating the clip's name here.
    onboardingButtons->Play(onboardingButtons->GetCurrentAnimatorStateInfo(0).name, 0, 0.0f);
    Engine::Ref<FirstLevelTutorial> self(this);
    buttonsBackKey_ = AddBackKeyAction([self] {
        if (self) self->DismissButtonsAnimation();
    });
    Engine::Ref<Engine::Animator> buttons = onboardingButtons;
    // Three things end the wait: the animator is gone, its object was switched off by
    // DismissButtonsAnimation, or the clip has played through once (normalizedTime 1).
    auto ended = [buttons] {
        return !buttons || !buttons->gameObject()->activeSelf() ||
               buttons->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f;
    };
    co_await Wait(ended, {.useToken = false, .timeLimit = AnimationTimeLimit, .what = "the buttons animation"});
    DismissButtonsAnimation();
    co_await EndIfSkipped();
}

// The layer's active flag tells whether the presentation is running. The back key, the end of the
// wait and EndTutorial can all come here, and the later calls return at once, so the grid is
// unlocked once per showing.
void FirstLevelTutorial::DismissButtonsAnimation() {
    if (!onboardingButtons || !onboardingButtons->gameObject()->activeSelf()) return;
    RemoveBackKeyAction(std::exchange(buttonsBackKey_, 0));
    onboardingButtons->gameObject()->SetActive(false);
    if (boardGraphics) boardGraphics->UnlockGrid();
}

Engine::Routine FirstLevelTutorial::InternalRun() {
    Engine::Ref<FirstLevelTutorial> self(this);
    // Given to the line spotlights as their close action, while PaintLine gives the hand an action
    // that dismisses the spotlight, so the two demonstrations end together.
    const std::function<void()> dismissHand = [self] {
        if (self) self->DismissHand();
    };

    // 1: the tutorial layout, the board empty, blocked and hidden.
    if (powerupsGraphics && powerupsGraphics->AccessButton())
        powerupsGraphics->AccessButton()->gameObject()->SetActive(false);
    StartTutorial();
    MarkStepCompletion();
    // Called twice in a row because the preparation is step 1 and the greeting below is step 2.
    MarkStepCompletion();
    // 2: the mascot says hello.
    const std::vector<std::string> page0{Step0LocaleKey};
    co_await ShowZuvoText(page0, false);
    // 3: the picture draws while the mascot talks.
    MarkStepCompletion();
    co_await DrawPixelArt();
    // 4: the grid and the first clue.
    if (boardGraphics) {
        boardGraphics->ShowGrid();
        boardGraphics->CluesViews().ShowClue(LineType::Column, 0);
    }
    MarkStepCompletion();
    const std::vector<std::string> page2{Step2LocaleKey};
    co_await ShowZuvoText(page2, true);
    // 5: the hand paints column 0.
    PaintLine(LineType::Column, 0, false);
    MarkStepCompletion();
    // The hand was started above and is not awaited; what holds the script here is the spotlight's
    // close.
    co_await SpotlightOnLine(LineType::Column, 0, dismissHand);
    // 6: the player paints column 0.
    MarkStepCompletion();
    const std::vector<int> column0{0};
    // TrackLines unblocks the cells of column 0, so the player can paint there while the columns
    // not yet tracked stay blocked by StartTutorial.
    co_await TrackLines(LineType::Column, column0, false, true);
    // 7: and column 1.
    DismissArrows();
    ShowClue(LineType::Column, {1});
    MarkStepCompletion();
    const std::vector<int> column1{1};
    co_await TrackLines(LineType::Column, column1, false, false);
    // 8: the hand paints the two strokes of column 2.
    DismissArrows();
    PaintLine(LineType::Column, 2, true);
    MarkStepCompletion();
    co_await SpotlightOnLine(LineType::Column, 2, dismissHand);
    // 9: the player paints column 2.
    MarkStepCompletion();
    const std::vector<int> column2{2};
    co_await TrackLines(LineType::Column, column2, false, false);
    // 10: the tools.
    DismissArrows();
    MarkStepCompletion();
    const std::vector<std::string> page3{Step3LocaleKey};
    co_await ShowZuvoText(page3, true);
    // 11: the buttons animation.
    DismissArrows();
    MarkStepCompletion();
    co_await ShowButtonsAnimation();
    // 12
    MarkStepCompletion();
    const std::vector<std::string> page4{Step4LocaleKey};
    co_await ShowZuvoText(page4, true);
    // 13: cross the empty cell of column 2.
    DismissArrows();
    if (bottomHud) bottomHud->EnableHud(true);
    MarkStepCompletion();
    const std::vector<std::pair<int, int>> emptyCell{{2, 2}};
    // Opens the single cell at x 2, y 2 and goes on once its state is Crossed.
    co_await TrackCell(emptyCell, NonogramCellState::Crossed, FocusArrow::Anchor::Right);
    // 14: solve rows 0 and 1 completely.
    ShowClue(LineType::Row, {0, 1});
    DismissArrows();
    if (auto* board = Board(); board && boardGraphics) {
        // The area of rows 0 and 1 at the last cell of row 0: its centre, its width, two cells high.
        auto* last = boardGraphics->Cell(board->Width() - 1, 0);
        // Without the cell or its canvas rectangle no arrow is shown, but the step still runs. On
        // a board 5 wide the cell asked for is (4, 0).
        if (auto rect = last ? Engine::RectLayout::CanvasRectOf(*last->gameObject()) : std::nullopt)
            SetArrowOnObject(
                Engine::Rect(rect->x + rect->width / 2, rect->y + rect->height / 2, rect->width, rect->height * 2),
                FocusArrow::Anchor::Right);
    }
    MarkStepCompletion();
    const std::vector<int> rows01{0, 1};
    // Both rows go into one call, so the player may solve them in either order and the step ends
    // when the second is done.
    co_await TrackLines(LineType::Row, rows01, true, false);
    // 15
    DismissArrows();
    MarkStepCompletion();
    const std::vector<std::string> page5{Step5LocaleKey};
    co_await ShowZuvoText(page5, true);
    // 16: the rest of the level is the player's.
    MarkStepCompletion();
    // Only the visuals go here; the tutorial itself keeps running so that it can wait for the
    // level's finish. The teardown shows the timer, so it has to be hidden again after this call.
    TeardownTutorialVisuals();
    if (topHud) topHud->SetTimerVisible(false);
    co_await WaitForLevelFinished();
    // 17
    MarkStepCompletion();
    EndTutorial();
}

}  // namespace Quintara::Tutorial

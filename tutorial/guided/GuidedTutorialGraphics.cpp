/*
 * Gives the level tutorials the building blocks of their scripts: text, arrows, spotlights,
 * demonstrations and waits for the player's moves. Most blocks start something that later sets a
 * flag or an awaiter, and then poll it through Wait, the one place where skips, time limits and
 * failures are handled. Once the tutorial has ended, Wait does not return, so a script cannot run
 * on into its next step. StartTutorial blocks the whole board and the tracking methods open the
 * cells they need. Listeners, back-key entries and arrow copies are recorded in members so that
 * teardown or destruction can remove them from wherever the script stopped.
 */
#include "tutorial/guided/GuidedTutorialGraphics.h"

#include <exception>

#include "analytics/KVAnalytics.h"
#include "analytics/QuintaraAmplitudeAnalytics.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "framework/app/KVApp.h"
#include "framework/pool/IInstanceManager.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/signals/NonogramCellChangeAttemptSignal.h"
#include "nonogram/signals/NonogramFinishedSignal.h"
#include "nonogram/signals/SkippedTutorialSignal.h"
#include "nonogram/signals/ToolChangedSignal.h"
#include "puzzle/hud/NonogramBottomHud.h"
#include "puzzle/hud/NonogramTopHud.h"
#include "puzzle/powerups/PowerupSelectorView.h"
#include "puzzle/powerups/PowerupSystemGraphics.h"
#include "puzzle/scene/ClassicNonogramClueHolderGraphics.h"
#include "puzzle/scene/CluesView.h"
#include "puzzle/scene/NonogramCellGraphics.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramMiniMap.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/popups/GenericConfirmationSceneArguments.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"
#include "tutorial/guided/GuidedTutorialConfig.h"
#include "tutorial/visuals/FocusSpotlight.h"
#include "tutorial/visuals/PaintingHand.h"
#include "tutorial/visuals/SpeechBubbleGraphics.h"

namespace Quintara::Tutorial {

using Nonogram::LineType;
using ServiceLocator::GameServices;

namespace {

// Closes the animation being waited for when the player taps it.
class DirectorTapCatcher : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    // Set by WaitForDirector after the component is added; while it is empty, taps do nothing.
    std::function<void()> onTap;
    void OnPointerClick(Engine::PointerEventData&) override {
        if (onTap) onTap();
    }
};

// Looked up afresh for each use and possibly null, so callers test the result.
std::shared_ptr<GameSignals::ISignalDispatcher> Dispatcher() {
    return GameServices::GetService<GameSignals::ISignalDispatcher>();
}

}  // namespace

void GuidedTutorialGraphics::Awake() {
    TutorialGraphics::Awake();
    // Any of these searches may find nothing, which is why the methods below test each reference
    // before using it.
    nonogramGraphics = Engine::FindObjectOfType<Nonogram::NonogramGraphics>(true);
    boardGraphics = Engine::FindObjectOfType<Nonogram::NonogramGridBuilder>(true);
    miniMap = Engine::FindObjectOfType<Nonogram::NonogramMiniMap>(true);
    bottomHud = Engine::FindObjectOfType<Nonogram::NonogramBottomHud>(true);
    powerupSystemGraphics = Engine::FindObjectOfType<Nonogram::PowerupSystemGraphics>(true);
    topHud = Engine::FindObjectOfType<Nonogram::NonogramTopHud>(true);
    powerupsGraphics = Engine::FindObjectOfType<Nonogram::PowerupSelectorView>(true);
}

void GuidedTutorialGraphics::OnDestroy() {
    // Whatever ends the tutorial's object (its end, a restart of the level, leaving it) ends the
    // script's listeners and back-key entries with it.
    listeners_.clear();
    // These entries live in a static manager, not on this object, so they would outlast it if they
    // were not removed here.
    for (auto handle : backKeyHandles_) KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(handle);
    backKeyHandles_.clear();
    // Only its own action: a restarted level's next tutorial may have registered one already.
    if (topHud) topHud->DeregisterSkipButtonAction(skipAction_);
    if (currentDirector) Engine::Destroy(currentDirector->gameObject());
    TutorialGraphics::OnDestroy();
}

Nonogram::NonogramBoard* GuidedTutorialGraphics::Board() const {
    return nonogramGraphics ? nonogramGraphics->GetBoard() : nullptr;
}

Engine::GameObject* GuidedTutorialGraphics::ClueHolderObject(LineType lineType, int index) const {
    if (!boardGraphics) return nullptr;
    // Holder gives a reference, not a pointer, so there is no null to test and the index must be
    // one the clue view has.
    return boardGraphics->CluesViews().Holder(lineType, index).gameObject();
}

Engine::GameObject* GuidedTutorialGraphics::CellObject(int x, int y) const {
    auto* cell = boardGraphics ? boardGraphics->Cell(x, y) : nullptr;
    return cell ? cell->gameObject() : nullptr;
}

// Listeners and back-key entries.

int GuidedTutorialGraphics::AddListener(Engine::Subscription subscription) {
    const int id = nextListener_++;
    // The map owns the subscription, so a listener lasts exactly as long as its entry.
    listeners_.emplace(id, std::move(subscription));
    return id;
}

// Erasing the entry destroys the subscription and so ends the listening. An id that is no longer
// present is ignored.
void GuidedTutorialGraphics::RemoveListener(int id) { listeners_.erase(id); }

KVKit::KVBackKeyManager::Handle GuidedTutorialGraphics::AddBackKeyAction(std::function<void()> action) {
    const auto handle = KVKit::KVBackKeyManager::RegisterRecurringBackKeyEvent(std::move(action), this);
    // Recorded so that teardown and OnDestroy can remove entries whose step never reached its own
    // RemoveBackKeyAction.
    backKeyHandles_.push_back(handle);
    return handle;
}

void GuidedTutorialGraphics::RemoveBackKeyAction(KVKit::KVBackKeyManager::Handle handle) {
    // Zero stands for no entry. Callers swap their stored handle for 0 as they pass it, so a
    // second removal ends here.
    if (handle == 0) return;
    KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(handle);
    std::erase(backKeyHandles_, handle);
}

// Waits.

Engine::Routine GuidedTutorialGraphics::Wait(std::function<bool()> doneCheck, WaitRules rules) {
    // Unscaled time keeps the limit in real seconds even when game time is slowed or stopped.
    const double start = Engine::Time::unscaledTime;
    while (true) {
        // With useToken false a skip request is left pending, for steps that must finish first;
        // such callers follow up with EndIfSkipped.
        if (!TutorialEnded() && rules.useToken && cancellationToken.IsCancellationRequested()) EndCancelledTutorial();
        if (TutorialEnded()) {
            // An ended tutorial must not return to its script, which would start the next step on
            // a screen already restored. The routine is held here instead.
            auto never = Forever();
            co_await never;
        }
        bool done = false;
        std::string failure;
        try {
            // An empty check counts as never done. An exception from the check becomes a failure
            // message and fails the tutorial instead of escaping from the coroutine.
            done = doneCheck && doneCheck();
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown failure";
        }
        // A check that succeeds on the same poll wins over the limit, and a limit of 0 or less
        // means none. With a start at 5 and a limit of 10, the first unsuccessful poll at 15 or
        // later fails.
        if (failure.empty() && !done && rules.timeLimit > 0 && Engine::Time::unscaledTime - start >= rules.timeLimit)
            failure = std::string(rules.what) + " did not end within " +
                      std::to_string(static_cast<int>(rules.timeLimit)) + " s";
        if (!failure.empty()) {
            FailTutorial(std::string(rules.what) + ": " + failure);
            auto never = Forever();
            co_await never;
        }
        if (done) {
            // The check may itself have led to a skip, so the token is tested again before success
            // is reported.
            if (rules.useToken && cancellationToken.IsCancellationRequested()) continue;  // ends above
            co_return;
        }
        auto poll = Engine::WaitForSecondsRealtime(PollInterval);
        co_await poll;
    }
}

Engine::Routine GuidedTutorialGraphics::EndIfSkipped() {
    // Covers the waits that ignored the token. It returns at once when nothing was skipped, and
    // otherwise ends the tutorial and holds the script.
    if (cancellationToken.IsCancellationRequested()) EndCancelledTutorial();
    if (TutorialEnded()) {
        auto never = Forever();
        co_await never;
    }
}

Engine::Routine GuidedTutorialGraphics::Awaiter(std::function<bool()> doneCheck) {
    co_await Wait(std::move(doneCheck), {.what = "a wait"});
}

Engine::Routine GuidedTutorialGraphics::AwaitFinishStep(std::shared_ptr<AwaiterMoveNextStep> awaiter) {
    // The check shares ownership of the awaiter, so a bubble or listener that reports late still
    // writes to a live object.
    auto done = [awaiter] { return awaiter->FinishedCurrentStep(); };
    co_await Wait(done, {.what = "a step"});
}

template <typename Signal>
Engine::Routine GuidedTutorialGraphics::AwaitSignal(std::function<bool()> reached) {
    auto awaiter = std::make_shared<AwaiterMoveNextStep>(cancellationToken);
    if (auto dispatcher = Dispatcher()) {
        // The listener needs its own id to remove itself, but the id exists only after AddListener
        // returns, so both share this slot and it is filled by the assignment below.
        auto id = std::make_shared<int>(0);
        Engine::Ref<GuidedTutorialGraphics> self(this);
        *id = AddListener(dispatcher->AddScopedListener<Signal>([self, awaiter, id, reached](const Signal*) {
            // A signal that arrives before the condition holds leaves the listener in place for
            // the next one. The condition is tested only when a signal comes, and an empty
            // condition accepts the first signal.
            if (!self || (reached && !reached())) return;
            self->RemoveListener(*id);
            awaiter->MoveNextStep();
        }));
    }
    co_await AwaitFinishStep(awaiter);
}

// Step counting.

void GuidedTutorialGraphics::MarkStepCompletion() {
    // Called as a step begins, so currentStep is 1 during the first step and 0 before it.
    currentStep += 1;
    const int n = GuidedTutorialConfig::CalculateCurrentStepNumber(TutorialLevel(), currentStep);
    const std::string name = GuidedTutorialConfig::GetStepName(TutorialLevel(), currentStep);
    const bool last = GuidedTutorialConfig::IsLastStep(n);
    // This event carries the number times 100 and the one below carries it plain: level 2, step 3
    // is 17 + 3 = 20, sent as 2000 here and as 20 there. The name for it is "Level 2 - 2".
    Analytics::KVAnalytics::Instance().SendEvent(GuidedTutorialConfig::StepCompletedEvent,
                                                 {{"tutorial_id", GuidedTutorialConfig::TutorialId},
                                                  {"tutorial_version", GuidedTutorialConfig::TutorialVersion},
                                                  {"step_number", n * 100},
                                                  {"step_name", name},
                                                  {"is_last_step", last}});
    Analytics::QuintaraAmplitudeAnalytics::TutorialStepFinished::Send(
        GuidedTutorialConfig::TutorialId, GuidedTutorialConfig::TutorialVersion, n, name, last);
}

// Preparing and restoring the screen.

void GuidedTutorialGraphics::StartTutorial() {
    // The reset comes before the redraw so that the view shows the emptied board.
    if (auto* board = Board()) board->HardReset();
    if (boardGraphics) boardGraphics->ForceVisualUpdate();
    // Comes before the blocking, because that pass copies each cell's current no-mistakes flag
    // back into the cell.
    EnableAssistMode();
    EnforceBlockedByAssistOnBoard(true);
    SetupUIForTutorial();
    if (topHud) {
        Engine::Ref<GuidedTutorialGraphics> self(this);
        // Drops the action of an earlier start, so that one tap on skip does not call SkipTutorial
        // twice.
        topHud->DeregisterSkipButtonAction(skipAction_);
        skipAction_ = topHud->RegisterSkipButtonAction([self] {
            if (self) self->SkipTutorial();
        });
    }
}

void GuidedTutorialGraphics::EnableAssistMode() {
    if (auto* board = Board()) board->DontAllowMistakes();
}

void GuidedTutorialGraphics::DisableAssistMode() {
    if (auto* board = Board()) board->AllowMistakes();
}

void GuidedTutorialGraphics::EnforceBlockedByAssistOnBoard(bool enforce) {
    auto* board = Board();
    if (!board) return;
    for (int x = 0; x < board->Width(); ++x)
        for (int y = 0; y < board->Height(); ++y) {
            auto& cell = board->Cell(x, y);
            // Only the blocked flag changes; the cell keeps its own mistake rule and state.
            // Explicitly solved cells are left alone, both when blocking and when unblocking.
            if (!cell.IsExplicitlySolved()) cell.ForceNewState(enforce, cell.DontAllowMistakes(), cell.State());
        }
}

void GuidedTutorialGraphics::EnforceInputBlockerOnBoard(bool enforce) {
    if (inputBlockerObject) inputBlockerObject->SetActive(enforce);
}

// Takes away the controls that would let the player leave the script's path and offers skip in
// their place. TeardownUIForTutorial brings the level's controls back.
void GuidedTutorialGraphics::SetupUIForTutorial() {
    if (miniMap) miniMap->Hide();
    if (bottomHud) {
        bottomHud->SetZoomButtonActive(false);
        bottomHud->SetUndoButtonActive(false);
        bottomHud->EnableHud(false);
    }
    // The carousel is both the powerup view and its selector in this game.
    if (powerupsGraphics && powerupsGraphics->AccessButton())
        powerupsGraphics->AccessButton()->gameObject()->SetActive(false);
    if (topHud) {
        topHud->SetPauseButtonVisible(false);
        topHud->SetCurrencyCounterVisible(false);
        topHud->SetTimerVisible(false);
        topHud->SetSkipButtonVisible(true);
    }
}

void GuidedTutorialGraphics::TeardownUIForTutorial() {
    if (miniMap) miniMap->Show();
    if (bottomHud) {
        bottomHud->EnableHud(true);
        // Switching the bar on shows all of it; the zoom and undo buttons stay hidden.
        bottomHud->SetZoomButtonActive(false);
        bottomHud->SetUndoButtonActive(false);
    }
    if (topHud) {
        topHud->SetSkipButtonVisible(false);
        // Teardown shows the timer, so a tutorial that keeps it hidden has to hide it again
        // afterwards, as the first level does.
        topHud->SetTimerVisible(true);
        topHud->SetPauseButtonVisible(true);
        topHud->SetHelpButtonVisible(true);
    }
}

// Can run before the tutorial ends: the first level calls it when it frees the board and again
// through EndTutorial, so every call in here has to bear being repeated.
void GuidedTutorialGraphics::TeardownTutorialVisuals() {
    if (paintingHand) paintingHand->Close();
    DismissArrows();
    EnforceBlockedByAssistOnBoard(false);
    TeardownUIForTutorial();
    // Removes the director's own back-key entry along with its object; the loop further down
    // removes the entries that other steps left.
    DestroyCurrentDirector();
    if (topHud) topHud->DeregisterSkipButtonAction();
    if (spotlight) spotlight->FadeOut();
    if (speechBubbleGraphics) speechBubbleGraphics->Teardown();
    // The back-key entries the steps added go with the visuals they served.
    for (auto handle : backKeyHandles_) KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(handle);
    backKeyHandles_.clear();
    if (boardGraphics) {
        // A script stopped in the middle of a step may have left the grid locked or hidden and
        // clues covered, so all of it is undone here whatever the step was.
        boardGraphics->UnlockGrid();
        boardGraphics->CluesViews().ShowAllClues();
        boardGraphics->ShowGrid();
        // A running powerup is spared the forced redraw; without a screen to ask, the redraw goes
        // ahead.
        if (!nonogramGraphics || !nonogramGraphics->PowerupIsRunning()) boardGraphics->ForceVisualUpdate();
    }
}

void GuidedTutorialGraphics::EndTutorial() {
    if (TutorialEnded()) return;
    // The visuals go while the tutorial still counts as running. The base call comes last, and
    // after it this method returns at its first line.
    TeardownTutorialVisuals();
    if (auto* board = Board()) board->ResetTimer();
    TutorialGraphics::EndTutorial();
}

// The speech bubble.

Engine::Routine GuidedTutorialGraphics::ShowZuvoText(std::vector<std::string> localeKeys, bool dismissZuvo) {
    auto awaiter = std::make_shared<AwaiterMoveNextStep>(cancellationToken);
    // Locked while the bubble is open, and unlocked below only when it closes normally. If the
    // tutorial ends first, the teardown does the unlocking.
    if (boardGraphics) boardGraphics->LockGrid();
    if (speechBubbleGraphics) {
        StartRoutine(
            speechBubbleGraphics->Show(std::move(localeKeys), dismissZuvo, [awaiter] { awaiter->MoveNextStep(); }));
    } else {
        // Nothing will set the awaiter in this case, so the script is held at the wait below and
        // does not continue without its text.
        FailTutorial("the template has no speech bubble");
    }
    co_await AwaitFinishStep(awaiter);
    if (boardGraphics) boardGraphics->UnlockGrid();
}

// Arrows.

void GuidedTutorialGraphics::SetArrowOnObject(Engine::GameObject* target, FocusArrow::Anchor anchor) {
    // Checked before NewArrow, so that a missing target does not leave an unused copy behind.
    if (anchor == FocusArrow::Anchor::None || !target) return;
    if (auto* arrow = NewArrow()) arrow->ShowArrow(*target, anchor);
}

void GuidedTutorialGraphics::SetArrowOnObject(Engine::Rect area, FocusArrow::Anchor anchor) {
    if (auto* arrow = NewArrow()) arrow->ShowArrow(area, anchor);
}

// Makes a new copy for each arrow, so several can be shown at once, as when TrackCell marks more
// than one cell. It gives null when the template cannot be copied or holds no arrow, and callers
// then go on without one.
FocusArrow* GuidedTutorialGraphics::NewArrow() {
    Engine::GameObject* copy = KVKit::KVApp::InstanceManager().Instantiate(focusArrowTemplate, gameObject(), false);
    auto* arrow = copy ? copy->GetComponentInChildren<FocusArrow>(true) : nullptr;
    if (!arrow) {
        if (copy) Engine::Destroy(copy);
        return nullptr;
    }
    arrows.emplace_back(arrow);
    // Kept beside the arrow because the component sits somewhere inside the copy, and it is the
    // whole copy that has to be destroyed.
    arrowCopies_.emplace_back(copy);
    return arrow;
}

void GuidedTutorialGraphics::DismissArrows() {
    // Arrows are dismissed before their copies are destroyed, since the component goes with its
    // copy. Both passes run from the newest to the oldest and skip those already gone.
    for (auto it = arrows.rbegin(); it != arrows.rend(); ++it)
        if (*it) (*it)->DismissArrow();
    for (auto it = arrowCopies_.rbegin(); it != arrowCopies_.rend(); ++it)
        if (*it) Engine::Destroy(it->Get());
    arrows.clear();
    arrowCopies_.clear();
}

// Clues and the painting hand.

void GuidedTutorialGraphics::ShowClue(LineType lineType, const std::vector<int>& indexes) {
    if (!boardGraphics) return;
    for (int index : indexes) boardGraphics->CluesViews().ShowClue(lineType, index);
}

void GuidedTutorialGraphics::PaintLine(LineType lineType, int index, bool multiSegmentAnimation) {
    auto* board = Board();
    if (!boardGraphics || !board) return;
    auto cells = boardGraphics->GetAllCellsFrom(lineType, index);
    // Runs backwards so that an erase moves only cells already examined: removing index 1 of three
    // shifts index 2 down, and the loop goes on to 0. The signed index starts at -1 for an empty
    // line, so the loop does not run.
    for (auto i = static_cast<int>(cells.size()) - 1; i >= 0; --i) {
        auto* cell = cells[static_cast<size_t>(i)];
        // Leaves the cells that the solution paints, so the hand passes over the line's empty
        // cells and over missing graphics.
        if (!cell || !board->Cell(cell->cellX, cell->cellY).ShouldBePainted()) cells.erase(cells.begin() + i);
    }
    PaintingHand(std::move(cells), &boardGraphics->CluesViews().Holder(lineType, index), multiSegmentAnimation, false);
}

void GuidedTutorialGraphics::PaintingHand(std::vector<Nonogram::NonogramCellGraphics*> cells,
                                          Nonogram::ClassicNonogramClueHolderGraphics* clue, bool multiSegmentAnimation,
                                          bool preventClueColorize) {
    if (!paintingHand) return;
    // The callback holds its own reference to the spotlight, not to this tutorial, and does
    // nothing once the spotlight is gone.
    Engine::Ref<FocusSpotlight> light = spotlight;
    paintingHand->MoveOnCells(
        std::move(cells), clue, multiSegmentAnimation,
        [light] {
            if (light) light->Dismiss();
        },
        preventClueColorize);
}

void GuidedTutorialGraphics::DismissHand() {
    if (paintingHand) paintingHand->Close();
}

// Spotlights.

Engine::Routine GuidedTutorialGraphics::SpotlightOnLine(LineType lineType, int index, std::function<void()> onClose) {
    auto* board = Board();
    if (!boardGraphics || !board || !spotlight) {
        FailTutorial("a line spotlight without its board or spotlight");
        auto never = Forever();
        co_await never;
    }
    // The beam starts at this clue, so it has to be visible before the focus is set.
    boardGraphics->CluesViews().ShowClue(lineType, index);
    Engine::GameObject* start = ClueHolderObject(lineType, index);
    // The far end is the line's last cell. On a board of 5 by 5, row 2 ends at (4, 2) and column 2
    // at (2, 4).
    Engine::GameObject* end =
        lineType == LineType::Row ? CellObject(board->Width() - 1, index) : CellObject(index, board->Height() - 1);
    // Shared with the close callback, which may be called after this routine's locals are gone.
    auto focusOut = std::make_shared<bool>(false);
    if (start && end) {
        spotlight->Focus(
            *start, *end,
            [focusOut, onClose] {
                *focusOut = true;
                if (onClose) onClose();
            },
            true);
    } else {
        // The flag is never set in this case, so the wait below holds the script.
        FailTutorial("no line " + std::to_string(index) + " to spotlight");
    }
    auto done = [focusOut] { return *focusOut; };
    co_await Wait(done, {.what = "a line spotlight"});
}

Engine::Routine GuidedTutorialGraphics::SpotlightOnObject(Engine::GameObject* target, std::function<void()> onClose) {
    if (!spotlight || !target) {
        FailTutorial("an object spotlight without its target or spotlight");
        auto never = Forever();
        co_await never;
    }
    auto focusOut = std::make_shared<bool>(false);
    // Kept in a shared slot so that it can be emptied after its first call. A second close then
    // only sets the flag again, and whatever the action captured is released.
    auto close = std::make_shared<std::function<void()>>(std::move(onClose));
    spotlight->Focus(
        *target, *target,
        [focusOut, close] {
            *focusOut = true;
            if (*close) (*close)();
            *close = nullptr;
        },
        false);
    auto done = [focusOut] { return *focusOut; };
    co_await Wait(done, {.what = "an object spotlight"});
}

// Tracking the player's moves.

Engine::Routine GuidedTutorialGraphics::TrackLines(LineType lineType, std::vector<int> indexes, bool explicity,
                                                   bool showArrow) {
    auto* board = Board();
    auto dispatcher = Dispatcher();
    if (!board || !dispatcher) {
        FailTutorial("line tracking without a board");
        auto never = Forever();
        co_await never;
    }
    for (int index : indexes) {
        if (showArrow && boardGraphics) {
            // The arrow points at the line's first clue number, from the left for a row and from
            // the top for a column. A line without segments gets no arrow.
            const auto& segments = boardGraphics->CluesViews().Holder(lineType, index).Segments();
            if (!segments.empty() && segments.front().text)
                SetArrowOnObject(segments.front().text->gameObject(),
                                 lineType == LineType::Row ? FocusArrow::Anchor::Left : FocusArrow::Anchor::Top);
        }
        // Opens the line for the player without changing what is painted in it. Nothing here
        // closes it again, so lines opened by earlier steps stay open.
        for (const auto& cell : board->GetCellLine(lineType, index))
            if (!cell->IsExplicitlySolved()) cell->ForceNewState(false, cell->DontAllowMistakes(), cell->State());
    }
    // The check outlives this call's local pointer, so it asks the screen for its board at each
    // signal instead of keeping the pointer.
    Engine::Ref<Nonogram::NonogramGraphics> screen = nonogramGraphics;
    auto allSolved = [screen, lineType, indexes, explicity] {
        auto* lines = screen ? screen->GetBoard() : nullptr;
        if (!lines) return false;
        for (int index : indexes) {
            // A line whose test fails is not solved: the step waits for the player.
            bool solved = false;
            // This check runs inside the signal listener, outside the try block in Wait, so an
            // exception not caught here would reach the dispatcher.
            try {
                solved = lines->IsLineSolved(lineType, index, explicity);
            } catch (const std::exception& e) {
                Engine::Debug::LogWarning(std::string("[Tutorial] A line test failed: ") + e.what());
            }
            // One unsolved line is enough to keep waiting: for rows 0 and 1, solving only row 0
            // still gives false.
            if (!solved) return false;
        }
        return true;
    };
    co_await AwaitSignal<Nonogram::NonogramCellChangeAttemptSignal>(allSolved);
}

Engine::Routine GuidedTutorialGraphics::TrackCell(std::vector<std::pair<int, int>> positions,
                                                  Nonogram::NonogramCellState state, FocusArrow::Anchor arrowAnchor) {
    auto* board = Board();
    auto dispatcher = Dispatcher();
    if (!board || !dispatcher) {
        FailTutorial("cell tracking without a board");
        auto never = Forever();
        co_await never;
    }
    for (const auto& [x, y] : positions) {
        SetArrowOnObject(CellObject(x, y), arrowAnchor);
        auto& cell = board->Cell(x, y);
        // Unblocks the cell whatever its state, whereas TrackLines passes over explicitly solved
        // cells.
        cell.ForceNewState(false, cell.DontAllowMistakes(), cell.State());
    }
    Engine::Ref<Nonogram::NonogramGraphics> screen = nonogramGraphics;
    auto allInState = [screen, positions, state] {
        auto* cells = screen ? screen->GetBoard() : nullptr;
        if (!cells) return false;
        // Every listed cell must be in the wanted state at the same moment, so changing an earlier
        // one back delays the step.
        for (const auto& [x, y] : positions)
            if (cells->Cell(x, y).State() != state) return false;
        return true;
    };
    co_await AwaitSignal<Nonogram::NonogramCellChangeAttemptSignal>(allInState);
}

Engine::Routine GuidedTutorialGraphics::TrackToolSelected(Nonogram::NonogramToolButtons tool) {
    Engine::Ref<Nonogram::NonogramGraphics> screen = nonogramGraphics;
    // If the screen is gone this stays false, so the step keeps waiting instead of passing.
    auto selected = [screen, tool] { return screen && screen->SelectedTool() == tool; };
    co_await AwaitSignal<Nonogram::ToolChangedSignal>(selected);
}

Engine::Routine GuidedTutorialGraphics::WaitForLevelFinished() {
    // There is no condition to test: the first finish signal is enough.
    co_await AwaitSignal<Nonogram::NonogramFinishedSignal>(nullptr);
}

// Animations.

Engine::Routine GuidedTutorialGraphics::WaitForDirector(Engine::TimelineDirector* director) {
    // Clears the previous animation first, because the members below can track one director and
    // one back-key entry at a time.
    DestroyCurrentDirector();
    currentDirector = director;
    if (director) {
        Engine::Ref<GuidedTutorialGraphics> self(this);
        directorBackKey_ = AddBackKeyAction([self] {
            if (self) self->DestroyCurrentDirector();
        });
        auto* catcher = director->gameObject()->AddComponent<DirectorTapCatcher>();
        // A tap and the back key take the same way out: the object is destroyed, the watched
        // reference turns empty and the wait ends.
        catcher->onTap = [self] {
            if (self) self->DestroyCurrentDirector();
        };
    }
    // A separate reference, since DestroyCurrentDirector resets the member. With a null director
    // it is empty from the start and the wait ends at its first check.
    Engine::Ref<Engine::TimelineDirector> watched = currentDirector;
    auto stopped = [watched] { return !watched || watched->state() != Engine::PlayState::Playing; };
    co_await Wait(stopped, {.timeLimit = AnimationTimeLimit, .what = "an animation"});
    // Needed for an animation that ran to its end, whose object and back-key entry are still
    // there.
    DestroyCurrentDirector();
}

void GuidedTutorialGraphics::DestroyCurrentDirector() {
    if (!currentDirector) {
        // The director's object may have been destroyed elsewhere, and its back-key entry still
        // has to be removed.
        RemoveBackKeyAction(std::exchange(directorBackKey_, 0));
        return;
    }
    Engine::Destroy(currentDirector->gameObject());
    currentDirector.Reset();
    RemoveBackKeyAction(std::exchange(directorBackKey_, 0));
}

// Skipping.

void GuidedTutorialGraphics::SkipTutorial() {
    // skipPopupOpen_ is set from the request until the popup is gone, so repeated taps do not load
    // a second popup.
    if (TutorialEnded() || skipPopupOpen_) return;
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) return;
    skipPopupOpen_ = true;
    auto* board = Board();
    // The first cell answers for the whole board, and a board without cells counts as allowing
    // mistakes. This has to be read before DisableAssistMode changes it.
    assistBeforeSkip_ = board && board->CellCount() > 0 && board->Cell(0, 0).DontAllowMistakes();
    Engine::Ref<GuidedTutorialGraphics> self(this);
    auto args = std::make_shared<Popups::GenericConfirmationSceneArguments>();
    args->ConfirmAction = [self] {
        if (self) self->ConfirmSkipTutorial();
    };
    DisableAssistMode();
    using Constants::AssetBundleNames;
    using Constants::SceneNames;
    loader->SetArgumentsForScene(AssetBundleNames::PopupSkipTutorial, SceneNames::PopupSkipTutorial, args);
    loader->LoadScene(AssetBundleNames::PopupSkipTutorial, SceneNames::PopupSkipTutorial,
                      Engine::LoadSceneMode::Additive, args);
    // Closing the popup without confirming gives the no-mistakes rule back.
    auto watch = [](Engine::Ref<GuidedTutorialGraphics> tutorial) -> Engine::Routine {
        // A popup that never opens (its scene failed to load) counts as closed.
        const double asked = Engine::Time::unscaledTime;
        auto opened = [asked] {
            return Engine::SceneManager::IsSceneLoaded(SceneNames::PopupSkipTutorial) ||
                   Engine::Time::unscaledTime - asked >= AnimationTimeLimit;
        };
        auto openedWait = Engine::WaitUntil(opened);
        co_await openedWait;
        // Also true when the popup never opened and the wait above ran out, so the clean-up
        // follows in both cases.
        auto closed = [] { return !Engine::SceneManager::IsSceneLoaded(SceneNames::PopupSkipTutorial); };
        auto closedWait = Engine::WaitUntil(closed);
        co_await closedWait;
        if (tutorial) tutorial->OnSkipPopupGone();
    };
    // The reference is passed as a parameter because parameters are copied into the coroutine's
    // frame. A capture would live in the lambda object, which is gone once SkipTutorial returns.
    StartRoutine(watch(self));
}

void GuidedTutorialGraphics::OnSkipPopupGone() {
    // Cleared before the return below, so the flag never outlasts the popup.
    skipPopupOpen_ = false;
    // After a confirmed skip the no-mistakes rule stays off, since the player goes on without the
    // script.
    if (TutorialEnded() || cancellationSource.IsCancellationRequested()) return;
    if (assistBeforeSkip_) EnableAssistMode();
}

void GuidedTutorialGraphics::ConfirmSkipTutorial() {
    if (TutorialEnded() || cancellationSource.IsCancellationRequested()) return;
    // The step under way has already been counted, so its number is used as it is: skipping in
    // level 2, step 3 reports 2000.
    const int n = GuidedTutorialConfig::CalculateCurrentStepNumber(TutorialLevel(), currentStep);
    if (auto dispatcher = Dispatcher()) dispatcher->Dispatch(Nonogram::SkippedTutorialSignal());
    Analytics::KVAnalytics::Instance().SendEvent(GuidedTutorialConfig::SkipTutorialEvent,
                                                 {{"current_step_number", n * 100}});
    // This only makes the request. The running Wait sees it at its next poll and ends the
    // tutorial, or EndIfSkipped does so after a wait that ignores the token.
    cancellationSource.Cancel();
}

}  // namespace Quintara::Tutorial

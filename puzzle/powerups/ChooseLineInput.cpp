/*
 * Listens to clue holder signals and turns a press followed by a release inside into a chosen
 * line. A press singles out one line on the clues and the board, a release outside brings the
 * choice back to all unsolved lines, and a release inside stores the line. WaitForChoice polls
 * that stored value, so StartListening has to come before it.
 */
#include "puzzle/powerups/ChooseLineInput.h"

#include "nonogram/board/NonogramBoard.h"
#include "puzzle/powerups/BoardAnimatorLib.h"
#include "puzzle/powerups/PowerupSoundNames.h"
#include "puzzle/screen/BoardGraphics.h"
#include "puzzle/screen/CluesGraphics.h"
#include "nonogram/signals/ClueHolderPressedSignal.h"
#include "nonogram/signals/ClueHolderReleasedInSignal.h"
#include "nonogram/signals/ClueHolderReleasedOutSignal.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Nonogram {

using ServiceLocator::GameServices;

void ChooseLineInput::StartListening() {
    auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>();
    // Calling this again while already listening adds no second set of listeners, so one press is
    // handled once.
    if (!dispatcher || !listeners_.empty()) return;
    listeners_.push_back(
        dispatcher->AddScopedListener<ClueHolderPressedSignal>([this](const ClueHolderPressedSignal* s) {
            if (s) OnPressed({s->LineType, s->LineIndex});
        }));
    listeners_.push_back(
        dispatcher->AddScopedListener<ClueHolderReleasedInSignal>([this](const ClueHolderReleasedInSignal* s) {
            if (s) OnReleasedIn({s->LineType, s->LineIndex});
        }));
    listeners_.push_back(
        dispatcher->AddScopedListener<ClueHolderReleasedOutSignal>([this](const ClueHolderReleasedOutSignal* s) {
            if (s) OnReleasedOut({s->LineType, s->LineIndex});
        }));
}

// Dropping the subscriptions ends the listening; a line already chosen stays readable.
void ChooseLineInput::StopListening() { listeners_.clear(); }

// Checks once per frame, and returns without waiting if a line is already stored.
Engine::Routine ChooseLineInput::WaitForChoice() {
    while (!chosenLine_) co_await Engine::NextFrame();
}

void ChooseLineInput::OnPressed(Line line) {
    auto& holder = boardGraphics.Clues().GetClueHolder(line.Type, line.Index);
    PowerupSoundNames::Play(PowerupSoundNames::ChooseLinePressSound, false);
    holder.HighlightDown(line.Index);
    // The pressed line is skipped so that it keeps the highlight it was just given.
    for (const Line& other : nonogramBoard.GetUnsolvedLines()) {
        if (other == line) continue;
        boardGraphics.Clues().GetClueHolder(other.Type, other.Index).Unhighlight(other.Index);
    }
    BoardAnimatorLib::HighlightLine(boardGraphics, line.Type, line.Index, HighlightType::Default);
}

// chosenLine_ stays unset, so the wait goes on and the player can press another line.
void ChooseLineInput::OnReleasedOut(Line line) {
    for (const Line& unsolved : nonogramBoard.GetUnsolvedLines())
        boardGraphics.Clues().GetClueHolder(unsolved.Type, unsolved.Index).HighlightUp(unsolved.Index);
    BoardAnimatorLib::UnhighlightLine(boardGraphics, line.Type, line.Index);
}

void ChooseLineInput::OnReleasedIn(Line line) {
    boardGraphics.Clues().GetClueHolder(line.Type, line.Index).HighlightUp(line.Index);
    BoardAnimatorLib::UnhighlightLine(boardGraphics, line.Type, line.Index);
    // Storing the line is what lets WaitForChoice end.
    chosenLine_ = line;
}

}  // namespace Quintara::Nonogram

/*
 * Lets the player pick an unsolved line by its clue holder, solves it and shows the result cell by
 * cell. The picked line is kept in chosenLine, which the wait fills and both the decision and the
 * teardown read, so the wait has to finish first.
 */
#include "puzzle/powerups/ChooseLineGraphics.h"

#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramCellChange.h"
#include "puzzle/powerups/ChooseLineInput.h"
#include "puzzle/powerups/PowerupSoundNames.h"
#include "puzzle/screen/BoardGraphics.h"
#include "puzzle/screen/CluesGraphics.h"

namespace Quintara::Nonogram {

Engine::Routine ChooseLineGraphics::PlayBoardAnimation() {
    boardGraphics->Clues().BackUpCurrentColors();
    for (const Line& line : nonogramBoard.GetUnsolvedLines())
        boardGraphics->Clues().GetClueHolder(line.Type, line.Index).FullHighlightUp(line.Index);
    co_return;
}

Engine::Routine ChooseLineGraphics::WaitForPlayerInput() {
    ChooseLineInput input(*boardGraphics, nonogramBoard);
    input.StartListening();
    co_await input.WaitForChoice();
    // WaitForChoice ends only once a line is stored, so the optional holds a value here.
    chosenLine = *input.ChosenLine();
    input.StopListening();
}

NonogramChanges ChooseLineGraphics::DecideBoardChanges(NonogramBoard&) {
    return chooseLine.SolveLine(chosenLine.Type, chosenLine.Index);
}

// The changes are taken by value, so the coroutine keeps its own list across the waits.
Engine::Routine ChooseLineGraphics::PlayApplyEffectAnimation(NonogramBoard&, NonogramChanges changes) {
    for (const auto& change : changes) {
        const auto* cellChange = dynamic_cast<const NonogramCellChange*>(change.get());
        // Records of other kinds are passed over without a delay.
        if (!cellChange) continue;
        boardGraphics->PushChange(cellChange->X, cellChange->Y, cellChange->State);
        boardGraphics->ResolveCellChanges(true);
        co_await Engine::WaitForSeconds(RevealDelay);
    }
    PowerupSoundNames::Play(PowerupSoundNames::ChooseLineRevealSound, false);
    boardGraphics->ResolveClueChanges();
    // Backed up again because resolving the clue changes may have altered the colours saved before
    // the choice.
    boardGraphics->Clues().BackUpCurrentColors();
}

void ChooseLineGraphics::Teardown() {
    boardGraphics->Clues().GetClueHolder(chosenLine.Type, chosenLine.Index).Unhighlight(chosenLine.Index);
}

}  // namespace Quintara::Nonogram

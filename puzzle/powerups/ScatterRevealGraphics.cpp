/*
 * Shows the scatter reveal: the decision step changes the board through ScatterReveal, and the
 * apply step then opens the returned cells one by one. No player input is involved.
 */
#include "puzzle/powerups/ScatterRevealGraphics.h"

#include "nonogram/board/NonogramCellChange.h"
#include "puzzle/powerups/PowerupSoundNames.h"
#include "puzzle/powerups/ScatterReveal.h"
#include "puzzle/screen/BoardGraphics.h"

namespace Quintara::Nonogram {

// Nothing plays before the reveal, so this step and the next finish at once.
Engine::Routine ScatterRevealGraphics::PlayBoardAnimation() { co_return; }

Engine::Routine ScatterRevealGraphics::WaitForPlayerInput() { co_return; }

NonogramChanges ScatterRevealGraphics::DecideBoardChanges(NonogramBoard& board) {
    return ScatterReveal(board, Seed).SolveRandomCells();
}

Engine::Routine ScatterRevealGraphics::PlayApplyEffectAnimation(NonogramBoard&, NonogramChanges changes) {
    PowerupSoundNames::Play(PowerupSoundNames::ScatterRevealUsageSound, false);
    // Gives the usage sound a half-second lead over the first cell.
    co_await Engine::WaitForSeconds(SoundDelay);
    for (const auto& change : changes) {
        const auto* cellChange = dynamic_cast<const NonogramCellChange*>(change.get());
        if (!cellChange) continue;
        PowerupSoundNames::Play(PowerupSoundNames::CellHighlightSound, true);
        // Pushed and resolved one at a time, so each cell appears with its own sound.
        boardGraphics->PushChange(cellChange->X, cellChange->Y, cellChange->State);
        boardGraphics->ResolveCellChanges(false);
        co_await Engine::WaitForSeconds(RevealDelay);
    }
    // The clues are brought up to date once, after the last cell.
    boardGraphics->ResolveClueChanges();
}

}  // namespace Quintara::Nonogram

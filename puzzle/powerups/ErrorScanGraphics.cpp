/*
 * Sweeps a highlight diagonally across the board, then marks the clues of wrong lines, or flashes
 * all clues if there are none. ErrorScan supplies the records, and an empty list is what selects
 * the flashing. There is nothing to show or ask beforehand, so the first two routines end at once.
 */
#include "puzzle/powerups/ErrorScanGraphics.h"

#include <algorithm>

#include "nonogram/board/ClueMarkedChange.h"
#include "puzzle/powerups/BoardAnimatorLib.h"
#include "puzzle/powerups/ErrorScan.h"
#include "puzzle/powerups/PowerupSoundNames.h"
#include "puzzle/screen/BoardGraphics.h"
#include "puzzle/screen/CluesGraphics.h"

namespace Quintara::Nonogram {

Engine::Routine ErrorScanGraphics::PlayBoardAnimation() { co_return; }

Engine::Routine ErrorScanGraphics::WaitForPlayerInput() { co_return; }

NonogramChanges ErrorScanGraphics::DecideBoardChanges(NonogramBoard& board) { return ErrorScan(board).Run(); }

Engine::Routine ErrorScanGraphics::PlayApplyEffectAnimation(NonogramBoard&, NonogramChanges changes) {
    // Saved before the sweep touches any clue, since the no-errors flashes restore these colours.
    boardGraphics->Clues().BackUpCurrentColors();
    co_await PlayScanAnimation();
    if (changes.empty()) {
        co_await PlayNoErrorsAnimation();
        co_return;
    }
    for (const auto& change : changes) {
        const auto* marked = dynamic_cast<const ClueMarkedChange*>(change.get());
        if (!marked) continue;
        PowerupSoundNames::Play(PowerupSoundNames::ErrorScanErrorSound, false);
        boardGraphics->Clues().DisplayClueAsWrong(*marked);
    }
}

Engine::Routine ErrorScanGraphics::PlayScanAnimation() {
    // The longer side sets the step count, so a 10 by 15 board takes 15 steps, about 1.5 seconds.
    // Past the shorter side, only the lines that exist are lit.
    const int n = std::max(boardGraphics->GetLineAmount(LineType::Column), boardGraphics->GetLineAmount(LineType::Row));
    for (int i = 0; i < n; ++i) {
        PowerupSoundNames::Play(PowerupSoundNames::CellHighlightSound, true);
        BoardAnimatorLib::HighlightCluesColumnAndRowUntilIntersection(*boardGraphics, i);
        co_await Engine::WaitForSeconds(ScanAnimationDelay);
        // Cleared before the next step, so one step's pattern shows at a time.
        BoardAnimatorLib::UnhighlightCluesColumnAndRowUntilIntersection(*boardGraphics, i);
    }
}

Engine::Routine ErrorScanGraphics::PlayNoErrorsAnimation() {
    PowerupSoundNames::Play(PowerupSoundNames::ErrorScanOKSound, false);
    // Each flash holds the no-errors colour for 0.2 seconds and the restored colours for 0.2, so
    // three take about 1.2 seconds. The loop ends on the restored colours.
    for (int i = 0; i < NoErrorAnimationFlashCount; ++i) {
        boardGraphics->Clues().DisplayAllCluesAsNotWrong();
        co_await Engine::WaitForSeconds(NoErrorsAnimationDelay);
        boardGraphics->Clues().RestoreBackedUpColors();
        co_await Engine::WaitForSeconds(NoErrorsAnimationDelay);
    }
}

}  // namespace Quintara::Nonogram

/*
 * Plays the lottery and the reveal that follows it. The lottery runs as its own routine beside the
 * powerup's main one, and the two meet through two flags: lineChosen tells the lottery to head for
 * its target, and animatingBoard holds the reveal back until it has landed there.
 */
#include "puzzle/powerups/RandomLineGraphics.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "nonogram/board/NonogramCellChange.h"
#include "puzzle/powerups/BoardAnimatorLib.h"
#include "puzzle/powerups/PowerupSceneEffects.h"
#include "puzzle/powerups/PowerupSoundNames.h"
#include "puzzle/powerups/RandomLine.h"
#include "puzzle/screen/BoardGraphics.h"
#include "puzzle/screen/INonogramScreen.h"

namespace Quintara::Nonogram {

int RandomLineGraphics::minimumStepDistanceToStartSlowDown() const {
    const int lines = boardGraphics->GetLineAmount(LineType::Column) + boardGraphics->GetLineAmount(LineType::Row);
    // The distance to a target is at most the number of lines less one, so a larger value would
    // never be met and the slowdown would never begin. A 5 x 4 board has 9 lines and gives 8.
    return std::min(MinStepCount, lines - 1);
}

Engine::Routine RandomLineGraphics::PlayBoardAnimation() {
    // Started without waiting for it, so the caller goes on to the input step while the lines are
    // still lighting up.
    if (auto* host = nonogramGraphics->RoutineHost()) host->StartRoutine(PlayLinePickingAnimation());
    if (effects_) effects_->SetTouchHandActive(true);
    co_return;
}

Engine::Routine RandomLineGraphics::WaitForPlayerInput() {
    while (!(effects_ && effects_->PrimaryPointerDownThisFrame())) co_await Engine::NextFrame();
    effects_->SetTouchHandActive(false);
}

NonogramChanges RandomLineGraphics::DecideBoardChanges(NonogramBoard& board) {
    RandomLine rule(board);
    // The walk starts from the line lit at this moment, which is how the time of the touch decides
    // the result.
    const Line line = rule.ChooseLine(currentLineType, currentLineIndex);
    SetChosenLine(line);
    return rule.Run(line.Type, line.Index);
}

// Waits for the lottery to land, so the cells open only once the chosen line has been reached.
Engine::Routine RandomLineGraphics::PlayApplyEffectAnimation(NonogramBoard&, NonogramChanges changes) {
    while (animatingBoard) co_await Engine::NextFrame();
    PowerupSoundNames::Play(PowerupSoundNames::RandomLineRevealSound, false);
    for (const auto& change : changes) {
        const auto* cellChange = dynamic_cast<const NonogramCellChange*>(change.get());
        if (!cellChange) continue;
        boardGraphics->PushChange(cellChange->X, cellChange->Y, cellChange->State);
        boardGraphics->ResolveCellChangesWithoutAnimation();
        co_await Engine::WaitForSeconds(RevealStepTime);
    }
    boardGraphics->ResolveClueChanges();
}

Engine::Routine RandomLineGraphics::PlayLinePickingAnimation() {
    animatingBoard = true;
    currentLineType = LineType::Column;
    currentLineIndex = 0;
    while (!lineChosen) {
        co_await AnimateLine(DefaultDelay);
        SelectNextLine();
    }
    // On a 10 x 10 board a touch on column 3 chooses row 3. The lottery runs at full speed until
    // it comes round to column 3 again, ten steps short, then adds 0.05 s per step up to 0.5 s and
    // stops on row 3.
    const int m = minimumStepDistanceToStartSlowDown();
    float delay = DefaultDelay;
    int count = 0;
    bool slowing = false;
    while (true) {
        // The count keeps the lottery from ending on an early pass over the target before it has
        // slowed down.
        if (count >= m && currentLine() == chosenLine()) {
            animatingBoard = false;
            co_return;
        }
        co_await AnimateLine(delay);
        SelectNextLine();
        if (GetIndexDistanceToTarget(currentLine(), chosenLine()) == m) slowing = true;
        if (slowing) {
            ++count;
            delay = std::min(delay + ExtraDelayPerStep, MaxDelay);
        }
    }
}

Engine::Routine RandomLineGraphics::AnimateLine(float delay) {
    const Line line = currentLine();
    BoardAnimatorLib::HighlightLine(*boardGraphics, line.Type, line.Index, HighlightType::Default);
    PowerupSoundNames::Play(PowerupSoundNames::RandomLineStepSound, true);
    co_await Engine::WaitForSeconds(delay);
    BoardAnimatorLib::UnhighlightLine(*boardGraphics, line.Type, line.Index);
}

void RandomLineGraphics::SelectNextLine() {
    // Uses the same step as the rule, so the lights and the choice follow one cycle.
    const Line next = RandomLine::NextLine(currentLine(), boardGraphics->GetLineAmount(LineType::Column),
                                           boardGraphics->GetLineAmount(LineType::Row));
    currentLineType = next.Type;
    currentLineIndex = next.Index;
}

// Counts forward steps only. On a 10 x 10 board column 8 to row 2 is 10 - 8 + 2 = 4, and row 5 to
// row 3 wraps to -2 + 20 = 18.
int RandomLineGraphics::GetIndexDistanceToTarget(Line current, Line target) const {
    const int width = boardGraphics->GetLineAmount(LineType::Column);
    const int height = boardGraphics->GetLineAmount(LineType::Row);
    if (current.Type == target.Type) {
        int d = target.Index - current.Index;
        if (d < 0) d += width + height;
        return d;
    }
    const int currentCount = current.Type == LineType::Column ? width : height;
    return currentCount - current.Index + target.Index;
}

}  // namespace Quintara::Nonogram

#pragma once
#include "nonogram/clues/Line.h"
#include "puzzle/powerups/ChooseLine.h"
#include "puzzle/powerups/PowerupGraphics.h"

namespace Quintara::Nonogram {

// The choose-line strategy: the player confirms a line on its clue holder, which is solved.
class ChooseLineGraphics : public PowerupGraphics {
public:
    static constexpr float RevealDelay = 0.01f;

    explicit ChooseLineGraphics(NonogramBoard& board) : chooseLine(board), nonogramBoard(board) {}

    Engine::Routine PlayBoardAnimation() override;
    Engine::Routine WaitForPlayerInput() override;
    NonogramChanges DecideBoardChanges(NonogramBoard& board) override;
    Engine::Routine PlayApplyEffectAnimation(NonogramBoard& board, NonogramChanges changes) override;
    void Teardown() override;

    const Line& ChosenLine() const { return chosenLine; }

private:
    ChooseLine chooseLine;
    NonogramBoard& nonogramBoard;
    Line chosenLine;
};

}  // namespace Quintara::Nonogram

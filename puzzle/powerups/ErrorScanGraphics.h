#pragma once
#include "puzzle/powerups/PowerupGraphics.h"

namespace Quintara::Nonogram {

class ErrorScanGraphics : public PowerupGraphics {
public:
    static constexpr float ScanAnimationDelay = 0.1f;
    static constexpr float NoErrorsAnimationDelay = 0.2f;
    static constexpr int NoErrorAnimationFlashCount = 3;

    Engine::Routine PlayBoardAnimation() override;
    Engine::Routine WaitForPlayerInput() override;
    NonogramChanges DecideBoardChanges(NonogramBoard& board) override;
    Engine::Routine PlayApplyEffectAnimation(NonogramBoard& board, NonogramChanges changes) override;
    void Teardown() override {}

    // A diagonal sweep over max(width, height) steps.
    Engine::Routine PlayScanAnimation();
    // Three flashes of every clue in the no-errors colour.
    Engine::Routine PlayNoErrorsAnimation();
};

}  // namespace Quintara::Nonogram

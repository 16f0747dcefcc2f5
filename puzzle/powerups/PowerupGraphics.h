#pragma once
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "nonogram/board/NonogramChange.h"

namespace Quintara::Nonogram {

class BoardGraphics;
class INonogramScreen;
class NonogramBoard;

using NonogramChanges = std::vector<std::shared_ptr<NonogramChange>>;

// The strategy of one powerup inside the run pipeline of PowerupSystemGraphics.
class PowerupGraphics {
public:
    virtual ~PowerupGraphics() = default;

    void Init(INonogramScreen& graphics, BoardGraphics& board) {
        nonogramGraphics = &graphics;
        boardGraphics = &board;
    }

    // The effect's opening animation.
    virtual Engine::Routine PlayBoardAnimation() = 0;
    // Ends when the powerup has what it needs from the player.
    virtual Engine::Routine WaitForPlayerInput() = 0;
    // Decides the effect, applies it to the board model and returns its records.
    virtual NonogramChanges DecideBoardChanges(NonogramBoard& board) = 0;
    virtual Engine::Routine PlayApplyEffectAnimation(NonogramBoard& board, NonogramChanges changes) = 0;
    // Clears the per-run state.
    virtual void Teardown() = 0;

protected:
    // Set by Init; the level screen and its board view outlive the strategies.
    INonogramScreen* nonogramGraphics = nullptr;
    BoardGraphics* boardGraphics = nullptr;
};

}  // namespace Quintara::Nonogram

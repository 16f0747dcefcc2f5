#pragma once
#include <optional>

#include "puzzle/powerups/PowerupGraphics.h"

namespace Quintara::Nonogram {

class ScatterRevealGraphics : public PowerupGraphics {
public:
    static constexpr float RevealDelay = 0.01f;
    static constexpr float SoundDelay = 0.5f;

    Engine::Routine PlayBoardAnimation() override;
    Engine::Routine WaitForPlayerInput() override;
    NonogramChanges DecideBoardChanges(NonogramBoard& board) override;
    Engine::Routine PlayApplyEffectAnimation(NonogramBoard& board, NonogramChanges changes) override;
    void Teardown() override {}

    // Fixes the pick's seed (tests); unset, each use is seeded from the clock.
    std::optional<unsigned> Seed;
};

}  // namespace Quintara::Nonogram

/*
 * Declares the strategy whose steps are called in a fixed order: board animation, player input,
 * decision, reveal, teardown. The current line belongs to the running lottery and the chosen line
 * to the decision, and a subclass can change the decision alone by overriding DecideBoardChanges
 * and calling SetChosenLine.
 */
#pragma once
#include <utility>

#include "engine/core/Ref.h"
#include "nonogram/clues/Line.h"
#include "puzzle/powerups/PowerupGraphics.h"

namespace Quintara::Nonogram {

class PowerupSceneEffects;

// The random-line strategy: a lottery lights the lines one after another until the player
// touches the screen; the line chosen from the one lit at the touch is then revealed.
class RandomLineGraphics : public PowerupGraphics {
public:
    static constexpr float ExtraDelayPerStep = 0.05f;
    static constexpr float MaxDelay = 0.5f;
    static constexpr float DefaultDelay = 0.05f;
    // Upper limit of the slowdown distance; boards with ten lines or fewer use less.
    static constexpr int MinStepCount = 10;
    static constexpr float RevealStepTime = 0.01f;

    explicit RandomLineGraphics(Engine::Ref<PowerupSceneEffects> effects = nullptr) : effects_(std::move(effects)) {}
    void SetSceneEffects(Engine::Ref<PowerupSceneEffects> effects) { effects_ = std::move(effects); }

    Engine::Routine PlayBoardAnimation() override;
    Engine::Routine WaitForPlayerInput() override;
    NonogramChanges DecideBoardChanges(NonogramBoard& board) override;
    Engine::Routine PlayApplyEffectAnimation(NonogramBoard& board, NonogramChanges changes) override;
    // Without this reset the next lottery would find a line already chosen and skip its
    // free-running phase.
    void Teardown() override {
        lineChosen = false;
        animatingBoard = false;
    }

    Line currentLine() const { return {currentLineType, currentLineIndex}; }
    Line chosenLine() const { return {chosenLineType, chosenLineIndex}; }
    bool IsAnimatingBoard() const { return animatingBoard; }
    int minimumStepDistanceToStartSlowDown() const;

protected:
    // Every override of the decision has to call this, or the lottery never leaves its first loop
    // and the reveal keeps waiting.
    void SetChosenLine(Line line) {
        chosenLineType = line.Type;
        chosenLineIndex = line.Index;
        lineChosen = true;
    }

private:
    Engine::Routine PlayLinePickingAnimation();
    Engine::Routine AnimateLine(float delay);
    void SelectNextLine();
    int GetIndexDistanceToTarget(Line current, Line target) const;

    Engine::Ref<PowerupSceneEffects> effects_;
    bool lineChosen = false;
    // True from the start of the lottery until it lands on the chosen line.
    bool animatingBoard = false;
    LineType currentLineType = LineType::Column;
    int currentLineIndex = 0;
    LineType chosenLineType = LineType::Column;
    int chosenLineIndex = 0;
};

}  // namespace Quintara::Nonogram

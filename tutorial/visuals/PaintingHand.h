#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
class GameObject;
class Sequence;
}  // namespace Engine

namespace Quintara::Nonogram {
class ClassicNonogramClueHolderGraphics;
class NonogramCellGraphics;
}  // namespace Quintara::Nonogram

namespace Quintara::Tutorial {

// The hand that shows how to paint a line: it walks over the given cell views painting them,
// thumbs up with the line's clue shown as solved, then walks back clearing them. It changes only
// the views; the board model never sees it.
//
// Building one (once per tutorial template):
//     PaintingHand& hand = PaintingHand::Create(parentObject);
//     hand.MoveOnCells(cells, clueHolder, false, [] { ... }, false);
// Create makes the hand's object under `parent`, stretched over it, with the moving hand graphic
// (handObject, its fingertip on the object's pivot) and its animator; the object starts inactive.
class PaintingHand : public Engine::Behaviour {
public:
    static PaintingHand& Create(Engine::GameObject& parent);

    // Scene-supplied.
    Engine::Ref<Engine::GameObject> handObject;
    Engine::Ref<Engine::Animator> handAnimator;

    // The animator trigger ids, from their names.
    const int HandTap;
    const int HandTapped;
    const int HandOn;
    const int HandOff;
    const int HandThumb;
    const int HandIdle;

    PaintingHand();

    // Plays a demonstration over the cells: the two-stroke one (four cells or more) when
    // multiSegmentAnimation, else the full line; onFinishedTween runs when it has played out.
    void MoveOnCells(const std::vector<Nonogram::NonogramCellGraphics*>& cells, Nonogram::ClassicNonogramClueHolderGraphics* clue,
                     bool multiSegmentAnimation, std::function<void()> onFinishedTween, bool preventClueColorize);
    // Undoes the painted views, kills the demonstration unfinished and hides the hand.
    void Close();

    bool IsPlaying() const;
    const std::shared_ptr<Engine::Sequence>& TweenSequence() const { return tweenSequence_; }
    // The hand position over a cell view, in the space of the hand's own rectangle.
    Engine::Vector2 GetAnchoredPositionFrom(Engine::GameObject& target);

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Sequence> BuildFullLine(bool preventClueColorize);
    std::shared_ptr<Engine::Sequence> BuildMultiSegment();
    void AppendMove(Engine::Sequence& sequence, int cellIndex);
    void AppendTrigger(Engine::Sequence& sequence, int trigger);
    void AppendPaint(Engine::Sequence& sequence, int cellIndex, bool painted);
    void KillSequence();

    Engine::Ref<Engine::GameObject> anchor_;
    std::vector<Engine::Ref<Nonogram::NonogramCellGraphics>> cellsToBePainted_;
    Engine::Ref<Nonogram::ClassicNonogramClueHolderGraphics> clueGraphics_;
    std::shared_ptr<Engine::Sequence> tweenSequence_;
    std::function<void()> onFinishedTween_;
};

}  // namespace Quintara::Tutorial

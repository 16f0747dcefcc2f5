#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "nonogram/board/NonogramCellState.h"
#include "puzzle/screen/HighlightType.h"

namespace Engine {
class Graphic;
class Image;
}  // namespace Engine

namespace Quintara::Nonogram {

class INonogramInteractor;
class NonogramGraphics;

// One cell of the grid: turns the pointer's press, entry and release into moves of the move
// engine, and shows the cell's state. A drag that begins on a cell is the cell's at every zoom: it
// paints or crosses its run and never moves the board. A second finger ends the move: two fingers
// move the view.
class NonogramCellGraphics : public Engine::Behaviour,
                             public Engine::IPointerDownHandler,
                             public Engine::IPointerEnterHandler,
                             public Engine::IPointerUpHandler,
                             public Engine::IBeginDragHandler,
                             public Engine::IDragHandler,
                             public Engine::IEndDragHandler {
public:
    // The trigger names of the looks, as the animation table names them.
    static const char* TriggerName(NonogramCellState state);
    static const char* TriggerName(HighlightType type);

    // Once only; a second call is logged and changes nothing.
    void Init(int x, int y, INonogramInteractor* interactor, NonogramGraphics* graphics);

    void SetVisualState(NonogramCellState state, bool skipAnimation);
    void HighlightCell(HighlightType highlightType);
    void UnhighlightCell();
    void BlockedByAssistAnimation();
    bool IsAnimating() const { return animating_ > 0.0f; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void Interact();

    bool LockedInput = false;
    int cellX = 0;
    int cellY = 0;
    NonogramCellState visualState() const { return visualState_; }
    bool isHighlighted() const { return isHighlighted_; }
    // The last trigger fired, and whether its animation was skipped.
    const std::string& LastTrigger() const { return lastTrigger_; }
    bool LastSkipAnimation() const { return skipAnimation_; }

protected:
    void Update() override;

private:
    void SetAnimatorTrigger(const char* trigger, bool skipAnimation);
    void ShowLook();
    // Asks the frame loop for the next frame that changes the cell's look.
    void AskForFrame() const;

    INonogramInteractor* interactor_ = nullptr;
    NonogramGraphics* nonogramGraphics_ = nullptr;
    Engine::Image* fill_ = nullptr;
    Engine::Graphic* crossMark_ = nullptr;  // the cross icon, or its glyph without the sprites
    NonogramCellState visualState_ = NonogramCellState::Blank;
    bool isHighlighted_ = false;
    HighlightType highlight_ = HighlightType::Default;
    bool isInitialized_ = false;
    std::string lastTrigger_;
    bool skipAnimation_ = true;
    float animating_ = 0.0f;  // seconds left of the current animation
    float blocked_ = 0.0f;    // seconds left of the blocked flash
};

}  // namespace Quintara::Nonogram

#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "puzzle/screen/NonogramZoomScrollGraphics.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class ScrollRect;
}  // namespace Engine

namespace Quintara::Nonogram {

class NonogramGridBuilder;

// The zoomable board area. Zooming and scrolling are for seeing: at every scale the cells take
// their taps and drags as on the whole board. The view moves by two fingers (their spread zooms
// about their middle, their common movement pans), by the mouse wheel (zooming about the mouse),
// by a drag that begins on the board's margin or its clues (the scroll view takes it) and by the
// middle mouse button held. The board never leaves the view: a zoomed board always covers it, a
// board smaller than the view stands centred. After every change the board pins its clue strips
// to the view's top and left edges.
class NonogramZoomScrollView : public Engine::Behaviour, public NonogramZoomScrollGraphics {
public:
    // Scene-supplied.
    Engine::Ref<Engine::GameObject> objectToScale;  // centred in this object, sized by the board
    Engine::Ref<Engine::ScrollRect> nonogramScroll;
    Engine::Ref<Engine::CanvasGroup> zoomArrows;
    Engine::Ref<Engine::CanvasGroup> nonogramCanvasGroup;
    Engine::Ref<NonogramGridBuilder> board;
    float zoomSpeed = 0.5f;
    float minZoomValue = 1.0f;
    float maxZoomValue = 4.0f;
    float wheelNotchPixels = 12.0f;
    // The scale the zoom control opens at, at least: boards whose clue numbers are still small
    // there open further, up to the scale where the numbers are readable (the board says which).
    float zoomedInScale = 2.0f;
    bool canPinch = true;
    // Called by SetZoomScale with whether the board is zoomed in.
    std::function<void(bool zoomedIn)> onZoomScale;

    // NonogramZoomScrollGraphics
    void SetZoomScale(float scale) override;
    void SetZoomArrowsAlpha(float alpha) override;
    float ZoomedInScale() const override;

    // The board's canvas group takes touches when blocking; pinching is allowed when it does not.
    void SetNonogramRaycast(bool blocking);
    void SetZoomAvailability(bool available) { canPinch = available; }
    // The pinch step: a spread of `delta` screen pixels, about a point on the canvas (the view's
    // middle when none is given).
    void ChangeScale(float delta);
    void ChangeScale(float delta, Engine::Vector2 focusCanvas);
    float Scale() const;
    // Moves the board by a distance in canvas units, as far as its edges allow.
    void Pan(Engine::Vector2 canvasDelta);
    // Puts the board back inside the view and pins the clue strips (the level's layout calls it
    // after a new size of the view).
    void ApplyView();

    // Where the content's pivot may stand, as an offset from the view's middle: a content larger
    // than the view covers it, a smaller one stands in the middle. Sizes are unscaled.
    static Engine::Vector2 ClampedPosition(Engine::Vector2 position, Engine::Vector2 contentSize, float scale,
                                           Engine::Vector2 viewSize);
    // The content position that keeps `focus` (an offset from the view's middle) on the same point
    // of the content when the scale changes.
    static Engine::Vector2 PositionZoomedAbout(Engine::Vector2 position, Engine::Vector2 focus, float oldScale,
                                               float newScale);

protected:
    void Update() override;
    void LateUpdate() override;

private:
    void SetScale(float scale);
    void ZoomAbout(float scale, Engine::Vector2 focusCanvas);
    // A point on the canvas as an offset from the view's middle, in the view's units.
    Engine::Vector2 FromViewMiddle(Engine::Vector2 canvasPoint) const;
    Engine::Vector2 ViewMiddle() const;
    Engine::Vector2 ScreenToCanvas(Engine::Vector2 screen) const;
};

}  // namespace Quintara::Nonogram

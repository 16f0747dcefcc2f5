#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "puzzle/screen/NonogramZoomScrollGraphics.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class ScrollRect;
}  // namespace Engine

namespace Quintara::Nonogram {

// The zoomable board area: the zoom controls set its scale (zoomed in, the board takes no touches
// and a drag scrolls it); two fingers pinch it, and on the desktop the mouse wheel does the same
// through the same step (a notch counts as wheelNotchPixels of finger spread), the board still
// taking touches.
class NonogramZoomScrollView : public Engine::Behaviour, public NonogramZoomScrollGraphics {
public:
    // Scene-supplied.
    Engine::Ref<Engine::GameObject> objectToScale;
    Engine::Ref<Engine::ScrollRect> nonogramScroll;
    Engine::Ref<Engine::CanvasGroup> zoomArrows;
    Engine::Ref<Engine::CanvasGroup> nonogramCanvasGroup;
    float zoomSpeed = 0.5f;
    float minZoomValue = 1.0f;
    float maxZoomValue = 3.0f;
    float wheelNotchPixels = 12.0f;
    bool canPinch = true;
    // Called by SetZoomScale with whether the board is zoomed in (the tools follow it).
    std::function<void(bool zoomedIn)> onZoomScale;

    // NonogramZoomScrollGraphics
    void SetZoomScale(float scale) override;
    void SetZoomArrowsAlpha(float alpha) override;

    // The board takes touches when blocking; pinching is allowed when it does not.
    void SetNonogramRaycast(bool blocking);
    void SetZoomAvailability(bool available) { canPinch = available; }
    void ChangeScale(float delta);
    float Scale() const;

protected:
    void Update() override;

private:
    void SetScale(float scale);
};

}  // namespace Quintara::Nonogram

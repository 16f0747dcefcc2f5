#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/RectLayout.h"

namespace Engine {

class Graphic;

// The root of a UI tree. Its canvas space has the reference resolution's proportions scaled to
// the screen so that the whole reference area shows (the shorter fit decides; the other axis
// gets more room). Canvas units have the origin at the bottom left and y up; the screen's
// origin is at the top left with y down.
// A canvas under another one is laid out as an element of it but draws (and catches pointers) in
// its own pass, by its sorting order, with the objects under it.
class Canvas : public Behaviour {
public:
    Canvas();
    ~Canvas() override;

    Vector2 referenceResolution{1080.0f, 1920.0f};
    int sortingOrder = 0;  // higher draws later, on top

    // The screen every canvas shows on, in pixels; the UI system sets it from the renderer.
    static void SetScreenSize(int width, int height);
    static Vector2 ScreenSize();

    float ScaleFactor() const;   // screen pixels per canvas unit
    Vector2 CanvasSize() const;  // the screen in canvas units
    Vector2 CanvasToScreen(Vector2 canvasPosition) const;
    Vector2 ScreenToCanvas(Vector2 screenPosition) const;
    ScreenRect CanvasToScreen(const Rect& canvasRect) const;

    // A graphic to draw with its rectangle and scale in canvas units, in drawing order.
    struct DrawItem {
        Graphic* graphic;
        Rect canvasRect;
        Vector2 scale;
    };
    // The enabled graphics under this canvas that are active in the hierarchy, parents before
    // children, siblings in order.
    std::vector<DrawItem> CollectGraphics() const;
    void Render(IRenderer& renderer) const;

    // Enabled canvases active in the hierarchy, in drawing order (sorting order, then creation).
    static std::vector<Canvas*> ActiveCanvases();
};

}  // namespace Engine

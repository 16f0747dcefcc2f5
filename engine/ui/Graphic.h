#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/IRenderer.h"

namespace Engine {

class Canvas;

// Something a canvas draws over its element's rectangle. With raycastTarget on, it also catches
// pointers (even when fully transparent), and the events go to its object and the object's parents.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // rect and scale are in canvas units: where the element lies and how much it is scaled.
    virtual void Draw(IRenderer& renderer, const Canvas& canvas, const Rect& rect, Vector2 scale) const = 0;
};

}  // namespace Engine

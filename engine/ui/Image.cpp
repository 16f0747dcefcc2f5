#include "engine/ui/Image.h"

#include "engine/ui/Canvas.h"

namespace Engine {

void Image::Draw(IRenderer& renderer, const Canvas& canvas, const Rect& rect, Vector2) const {
    renderer.FillRect(canvas.CanvasToScreen(rect), color);
}

}  // namespace Engine

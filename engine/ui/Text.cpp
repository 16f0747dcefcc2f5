#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/Canvas.h"

namespace Engine {

void Text::Draw(IRenderer& renderer, const Canvas& canvas, const Rect& rect, Vector2 scale) const {
    if (text.empty() || fontSize <= 0) return;
    // Text scales with the element's vertical scale; a flipped element draws unflipped.
    const int pixelSize = static_cast<int>(std::lround(fontSize * std::abs(scale.y) * canvas.ScaleFactor()));
    if (pixelSize <= 0) return;
    renderer.DrawText(text, canvas.CanvasToScreen(rect), {font, pixelSize, color, alignment, wrap});
}

}  // namespace Engine

#pragma once
#include "engine/ui/Graphic.h"

namespace Engine {

// A rectangle filled with its colour.
class Image : public Graphic {
public:
    void Draw(IRenderer& renderer, const Canvas& canvas, const Rect& rect, Vector2 scale) const override;
};

}  // namespace Engine

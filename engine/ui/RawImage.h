#pragma once
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// A texture drawn over the rectangle as it is (a writable texture shows its last Apply);
// uvRect picks the part of it shown, in 0..1 of its size from the bottom left. Beyond 0..1 the
// texture repeats, so moving uvRect scrolls a tiled background.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void Draw(IRenderer& renderer, const GraphicDrawArgs& args) const override;
    std::uint64_t ComputeVisualKey() const override;
};

}  // namespace Engine

#pragma once
#include <memory>
#include <optional>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// A texture drawn over the rectangle as it is (a writable texture shows its last Apply);
// uvRect picks the part of it shown, in 0..1 of its size from the bottom left. Beyond 0..1 the
// texture repeats, so moving uvRect scrolls a tiled background.
// With tileSize set the texture repeats every tileSize canvas units whatever the rectangle's shape
// (a tile keeps its aspect on a wide screen): uvRect's x and y still scroll it, its width and
// height follow the rectangle.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
    std::optional<Vector2> tileSize;

    // The part of the texture shown over a rectangle of that size (canvas units).
    Rect ShownUv(Vector2 rectSize) const;

    void Draw(IRenderer& renderer, const GraphicDrawArgs& args) const override;
    std::uint64_t ComputeVisualKey() const override;
    // An opaque texture (or none: a plain fill) shown once at full opacity covers the whole rectangle.
    std::optional<Rect> OpaqueRect(const Rect& rect, Vector2 scale) const override;
};

}  // namespace Engine

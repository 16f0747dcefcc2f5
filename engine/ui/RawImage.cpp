#include "engine/ui/RawImage.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace Engine {

std::uint64_t RawImage::ComputeVisualKey() const {
    VisualKey key;
    key.Add(Graphic::ComputeVisualKey()).Add(texture.get()).Add(uvRect);
    if (tileSize) key.Add(*tileSize);
    // The pointer stays the same when the texture object gets a new version or filter, so both go
    // into the key as well.
    if (texture) key.Add(texture->Version()).Add(texture->filterMode);
    return key.Value();
}

Rect RawImage::ShownUv(Vector2 rectSize) const {
    if (!tileSize || tileSize->x <= 0 || tileSize->y <= 0) return uvRect;
    // A rectangle of 300 by 100 with tiles of 100 by 100 shows 3 by 1 repetitions; uvRect then
    // supplies just the starting offset.
    return {uvRect.x, uvRect.y, rectSize.x / tileSize->x, rectSize.y / tileSize->y};
}

void RawImage::Draw(IRenderer& renderer, const GraphicDrawArgs& args) const {
    const Color tint = DrawColor(args.alpha);
    if (tint.a <= 0.0f || args.rect.width <= 0 || args.rect.height <= 0) return;
    const ScreenRect dest = args.canvas.CanvasToScreen(args.rect);
    if (!texture) {
        renderer.FillRect(dest, tint);
        return;
    }
    const Rect uv = ShownUv(args.rect.size());
    if (uv.width <= 0 || uv.height <= 0) return;
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    // One draw per repetition of the texture the uv rectangle covers (at most a few hundred).
    const float u0 = uv.x, v0 = uv.y, u1 = uv.xMax(), v1 = uv.yMax();
    // u from 0.25 to 2.25 covers cells 0 to 2. The ceil minus 1 makes a range ending exactly at 2
    // stop at cell 1 instead of adding an empty one.
    const int firstU = static_cast<int>(std::floor(u0)), lastU = static_cast<int>(std::ceil(u1)) - 1;
    const int firstV = static_cast<int>(std::floor(v0)), lastV = static_cast<int>(std::ceil(v1)) - 1;
    // Above 256 pieces nothing is drawn, which bounds the cost of a very small tile size.
    if (static_cast<long>(lastU - firstU + 1) * (lastV - firstV + 1) > 256) return;
    for (int tv = firstV; tv <= lastV; ++tv) {
        for (int tu = firstU; tu <= lastU; ++tu) {
            // Clips the cell to the range: in cell 0 of a range starting at 0.25, the piece runs
            // from 0.25 to 1 and reads the right three quarters of the texture.
            const float a0 = std::max(u0, static_cast<float>(tu)), a1 = std::min(u1, static_cast<float>(tu + 1));
            const float b0 = std::max(v0, static_cast<float>(tv)), b1 = std::min(v1, static_cast<float>(tv + 1));
            if (a1 <= a0 || b1 <= b0) continue;
            // The piece of the texture (origin top left) and where it lands in the rectangle.
            const ScreenRect source{(a0 - tu) * w, (1.0f - (b1 - tv)) * h, (a1 - a0) * w, (b1 - b0) * h};
            // Measured down from v1, the top edge: with v from 0 to 2 on a height of 200, cell 1
            // lands at offset 0 and cell 0 at 100.
            const ScreenRect piece{dest.x + (a0 - u0) / uv.width * dest.width,
                                   dest.y + (v1 - b1) / uv.height * dest.height, (a1 - a0) / uv.width * dest.width,
                                   (b1 - b0) / uv.height * dest.height};
            renderer.DrawTexture(*texture, source, piece, tint);
        }
    }
}

std::optional<Rect> RawImage::OpaqueRect(const Rect& rect, Vector2 /*scale*/) const {
    if (DrawColor(1.0f).a < 1.0f || rect.width <= 0 || rect.height <= 0) return std::nullopt;
    if (!texture) return rect;
    const Rect uv = ShownUv(rect.size());
    // Only a single, untiled copy: the pieces of a repeated one meet on rounded edges that may
    // leave a screen column to what lies under it.
    if (uv.x < 0 || uv.y < 0 || uv.xMax() > 1 || uv.yMax() > 1 || uv.width <= 0 || uv.height <= 0) return std::nullopt;
    if (!texture->IsOpaque(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())))
        return std::nullopt;
    return rect;
}

}  // namespace Engine

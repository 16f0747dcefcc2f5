/*
 * Paints a tinted rectangle around a hole, as four plain strips and then four corner pieces cut
 * from a sprite. Draw and ComputeVisualKey both take the hole from HoleRect, so the picture and
 * its key follow the same rectangle, worked out afresh on each call.
 */
#include "tutorial/visuals/SpotlightOverlay.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"

namespace Quintara::Tutorial {

namespace {

// Empty for an unset or inactive hole object; Draw then covers its whole rectangle.
std::optional<Engine::Rect> HoleRect(const Engine::Ref<Engine::GameObject>& hole) {
    if (!hole || !hole->activeInHierarchy()) return std::nullopt;
    return Engine::RectLayout::CanvasRectOf(*hole);
}

}  // namespace

void SpotlightOverlay::Draw(Engine::IRenderer& renderer, const Engine::GraphicDrawArgs& args) const {
    const Engine::Color tint{materialColor.r, materialColor.g, materialColor.b, materialColor.a * args.alpha};
    if (tint.a <= 0.0f) return;
    const Engine::Rect all = args.rect;
    const auto& canvas = args.canvas;
    // The four pieces around the hole are cut on whole screen pixels, so that no seam of
    // undimmed pixels shows where they meet at a scale that is not whole.
    struct Edges {
        float x0, y0, x1, y1;
    };
    auto onPixels = [&](const Engine::Rect& r) {
        const Engine::ScreenRect s = canvas.CanvasToScreen(r);
        // Both edges are rounded, not the start and the size, so pieces sharing an edge get the
        // same pixel: x 10.4 with width 5.3 gives 10 and 16. min and max below keep the edges in
        // order whichever way the screen axis runs.
        const float xa = std::round(s.x), xb = std::round(s.x + s.width);
        const float ya = std::round(s.y), yb = std::round(s.y + s.height);
        return Edges{std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};
    };
    auto fill = [&](float x0, float y0, float x1, float y1) {
        if (x1 > x0 && y1 > y0) renderer.FillRect(Engine::ScreenRect{x0, y0, x1 - x0, y1 - y0}, tint);
    };
    const Edges a = onPixels(all);
    const auto holeRect = HoleRect(hole);
    if (!holeRect) {
        fill(a.x0, a.y0, a.x1, a.y1);
        return;
    }
    // The overlay around the hole, clipped to the overlay's rectangle.
    const Edges h = onPixels(*holeRect);
    // A hole beyond the overlay shrinks to nothing: with the overlay from 0 to 100 and the hole
    // from 120 to 150, both x edges become 100 and the left strip spans the full width.
    const float hx0 = std::clamp(h.x0, a.x0, a.x1);
    const float hx1 = std::clamp(h.x1, a.x0, a.x1);
    const float hy0 = std::clamp(h.y0, a.y0, a.y1);
    const float hy1 = std::clamp(h.y1, a.y0, a.y1);
    // The first two strips take the full width and the side strips only the hole's height, so no
    // pixel is tinted twice, which would show darker under a translucent tint.
    fill(a.x0, a.y0, a.x1, hy0);
    fill(a.x0, hy1, a.x1, a.y1);
    fill(a.x0, hy0, hx0, hy1);
    fill(hx1, hy0, a.x1, hy1);

    // The rounded corners of the hole, from the corners of the hole art.
    const auto sprite = Art::UiSprites::Get(Art::UiSpriteNames::TutorialSpotlightHole);
    if (!sprite) return;
    const auto& b = sprite->border();
    const Engine::Vector2 native{sprite->rect().width, sprite->rect().height};
    const float unit = sprite->UnitsPerPixel();
    // At most half the hole, so that opposite corners meet without overlapping: a 40 unit corner
    // in a hole 60 wide is squeezed to 30.
    const float cw = std::min(b.left * unit, holeRect->width * 0.5f);
    const float ch = std::min(b.top * unit, holeRect->height * 0.5f);
    const float pw = b.left;
    const float ph = b.top;
    struct Corner {
        Engine::Rect part;  // in sprite pixels, origin bottom left
        Engine::Rect dest;  // canvas units
    };
    const Corner corners[4] = {
        {{0, 0, pw, ph}, {holeRect->xMin(), holeRect->yMin(), cw, ch}},
        {{native.x - pw, 0, pw, ph}, {holeRect->xMax() - cw, holeRect->yMin(), cw, ch}},
        {{0, native.y - ph, pw, ph}, {holeRect->xMin(), holeRect->yMax() - ch, cw, ch}},
        {{native.x - pw, native.y - ph, pw, ph}, {holeRect->xMax() - cw, holeRect->yMax() - ch, cw, ch}},
    };
    for (const auto& c : corners)
        renderer.DrawTexture(*sprite->GetTexture(), sprite->SourceRect(c.part), canvas.CanvasToScreen(c.dest), tint);
}

std::uint64_t SpotlightOverlay::ComputeVisualKey() const {
    Engine::VisualKey key;
    key.Add(Graphic::ComputeVisualKey()).Add(materialColor);
    // The hole is a separate object that can move or resize while this one stays unchanged, so its
    // rectangle has to be in the key.
    if (const auto rect = HoleRect(hole)) key.Add(rect->x).Add(rect->y).Add(rect->width).Add(rect->height);
    return key.Value();
}

}  // namespace Quintara::Tutorial

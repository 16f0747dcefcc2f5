#include "tutorial/visuals/SpotlightOverlay.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"

namespace Quintara::Tutorial {

namespace {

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
    auto fill = [&](float x0, float y0, float x1, float y1) {
        if (x1 > x0 && y1 > y0) renderer.FillRect(canvas.CanvasToScreen(Engine::Rect{x0, y0, x1 - x0, y1 - y0}), tint);
    };
    const auto holeRect = HoleRect(hole);
    if (!holeRect) {
        fill(all.xMin(), all.yMin(), all.xMax(), all.yMax());
        return;
    }
    // The overlay around the hole, clipped to the overlay's rectangle.
    const float hx0 = std::clamp(holeRect->xMin(), all.xMin(), all.xMax());
    const float hx1 = std::clamp(holeRect->xMax(), all.xMin(), all.xMax());
    const float hy0 = std::clamp(holeRect->yMin(), all.yMin(), all.yMax());
    const float hy1 = std::clamp(holeRect->yMax(), all.yMin(), all.yMax());
    fill(all.xMin(), all.yMin(), all.xMax(), hy0);
    fill(all.xMin(), hy1, all.xMax(), all.yMax());
    fill(all.xMin(), hy0, hx0, hy1);
    fill(hx1, hy0, all.xMax(), hy1);

    // The rounded corners of the hole, from the corners of the hole art.
    const auto sprite = Art::UiSprites::Get(Art::UiSpriteNames::TutorialSpotlightHole);
    if (!sprite) return;
    const auto& b = sprite->border();
    const Engine::Vector2 native{sprite->rect().width, sprite->rect().height};
    const float unit = sprite->UnitsPerPixel();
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
    if (const auto rect = HoleRect(hole)) key.Add(rect->x).Add(rect->y).Add(rect->width).Add(rect->height);
    return key.Value();
}

}  // namespace Quintara::Tutorial

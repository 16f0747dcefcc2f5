#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Engine {

namespace {

std::vector<Canvas*>& AllCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

Vector2 g_screenSize{1080.0f, 1920.0f};

void Collect(const GameObject& object, const LayoutSpace& space, std::vector<Canvas::DrawItem>& out) {
    for (const auto& component : object.components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic != nullptr && graphic->enabled() && !graphic->IsDestroyRequested()) {
            out.push_back({graphic, space.CanvasRect(), space.scale});
        }
    }
    for (const auto& child : object.children()) {
        if (!child->activeSelf() || child->IsDestroyRequested()) continue;
        if (child->GetComponent<Canvas>() != nullptr) continue;  // a canvas of its own draws itself
        Collect(*child, RectLayout::Child(space, child->rectTransform), out);
    }
}

}  // namespace

Canvas::Canvas() { AllCanvases().push_back(this); }

Canvas::~Canvas() { std::erase(AllCanvases(), this); }

void Canvas::SetScreenSize(int width, int height) {
    g_screenSize = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

Vector2 Canvas::ScreenSize() { return g_screenSize; }

float Canvas::ScaleFactor() const {
    const float sx = referenceResolution.x > 0 ? g_screenSize.x / referenceResolution.x : 1.0f;
    const float sy = referenceResolution.y > 0 ? g_screenSize.y / referenceResolution.y : 1.0f;
    return std::min(sx, sy);
}

Vector2 Canvas::CanvasSize() const { return g_screenSize / ScaleFactor(); }

Vector2 Canvas::CanvasToScreen(Vector2 p) const {
    const float s = ScaleFactor();
    return {p.x * s, g_screenSize.y - p.y * s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 p) const {
    const float s = ScaleFactor();
    return {p.x / s, (g_screenSize.y - p.y) / s};
}

ScreenRect Canvas::CanvasToScreen(const Rect& r) const {
    const float s = ScaleFactor();
    return {r.x * s, g_screenSize.y - r.yMax() * s, r.width * s, r.height * s};
}

std::vector<Canvas::DrawItem> Canvas::CollectGraphics() const {
    std::vector<DrawItem> items;
    if (gameObject() == nullptr) return items;
    const auto space = RectLayout::SpaceOf(*gameObject());
    Collect(*gameObject(), space ? *space : RectLayout::Root(CanvasSize()), items);
    return items;
}

void Canvas::Render(IRenderer& renderer) const {
    for (const auto& item : CollectGraphics()) item.graphic->Draw(renderer, *this, item.canvasRect, item.scale);
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : AllCanvases())
        if (c->IsActiveAndEnabled() && !c->IsDestroyRequested()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

}  // namespace Engine

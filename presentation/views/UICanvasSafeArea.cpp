/*
 * Fits a rectangle to the screen's safe area. Start stretches the target over its parent, and
 * UpdateCanvas then reads the insets in pixels, converts them to the parent's units and sets them
 * as corner offsets. The offsets are absolute, so applying them again does not add up.
 */
#include "presentation/views/UICanvasSafeArea.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Screen.h"

namespace Quintara::UI {

namespace {
// Nearest whole pixel, halves to the even neighbour.
int Round(float value) { return static_cast<int>(std::nearbyint(value)); }
}  // namespace

SafeAreaOffsets UICanvasSafeArea::GetSafeAreaOffsets() {
    const Engine::Rect area = Engine::Screen::safeArea();
    const float width = static_cast<float>(Engine::Screen::width());
    const float height = static_cast<float>(Engine::Screen::height());
    // Here y grows upwards, so the top inset is measured down from the height: 2400 - 2280 gives
    // 120, while the bottom inset is yMin itself.
    return {Round(area.xMin()), Round(width - area.xMax()), Round(height - area.yMax()), Round(area.yMin())};
}

Engine::Vector2 UICanvasSafeArea::PixelsPerParentUnit(const Engine::GameObject& object) {
    const Engine::Canvas* outermost = nullptr;
    // The walk does not stop at the first canvas; later finds overwrite earlier ones, so the
    // outermost wins.
    for (const Engine::GameObject* o = &object; o != nullptr; o = o->parent())
        if (const auto* canvas = o->GetComponent<Engine::Canvas>()) outermost = canvas;
    const Engine::GameObject* parent = object.parent();
    if (outermost == nullptr || parent == nullptr) return {1.0f, 1.0f};
    const auto space = Engine::RectLayout::SpaceOf(*parent);
    const Engine::Vector2 scale = space ? space->scale : Engine::Vector2{1.0f, 1.0f};
    const float factor = outermost->ScaleFactor();
    // A mirrored parent has a negative scale, and abs keeps the insets from changing direction.
    return {std::abs(scale.x) * factor, std::abs(scale.y) * factor};
}

void UICanvasSafeArea::SetEdgeOffsets(Engine::GameObject& object, Engine::Vector2 lowerLeft,
                                      Engine::Vector2 upperRight) {
    auto& t = object.rectTransform;
    const Engine::Vector2 one{1.0f, 1.0f};
    // The distance from the present lower-left corner to the wanted one. With pivot 0.5, position
    // and size 0, and wanted edges 10 and -30, this step gives size -10 and position 5, leaving
    // the upper right at 0.
    const Engine::Vector2 minDelta = lowerLeft - (t.anchoredPosition - Engine::Vector2::Scale(t.sizeDelta, t.pivot));
    t.sizeDelta -= minDelta;
    t.anchoredPosition += Engine::Vector2::Scale(minDelta, one - t.pivot);
    // Measured after the first correction, since that changed both size and position. The example
    // goes on with a delta of -30, to size -40 and position -10: edges 10 and -30.
    const Engine::Vector2 maxDelta =
        upperRight - (t.anchoredPosition + Engine::Vector2::Scale(t.sizeDelta, one - t.pivot));
    t.sizeDelta += maxDelta;
    t.anchoredPosition += Engine::Vector2::Scale(maxDelta, t.pivot);
}

Engine::GameObject* UICanvasSafeArea::Target() const { return target ? target.Get() : gameObject(); }

void UICanvasSafeArea::Start() {
    auto& t = Target()->rectTransform;
    // The anchors must sit on the parent's corners, or the offsets would not count from its edges.
    t.anchorMin = {0.0f, 0.0f};
    t.anchorMax = {1.0f, 1.0f};
    t.pivot = {0.5f, 0.5f};
    t.anchoredPosition = {0.0f, 0.0f};
    t.sizeDelta = {0.0f, 0.0f};
    UpdateCanvas();
}

void UICanvasSafeArea::Update() {
    if (UseUpdateLoop) UpdateCanvas();
}

void UICanvasSafeArea::UpdateCanvas() { ApplyOffsets(GetSafeAreaOffsets()); }

void UICanvasSafeArea::ApplyOffsets(const SafeAreaOffsets& offsets) {
    Engine::GameObject* object = Target();
    const Engine::Vector2 perUnit = PixelsPerParentUnit(*object);
    offsetMin = {offsets.left / perUnit.x, offsets.bottom / perUnit.y};
    // Right and top are negated because these offsets count from the upper-right anchor, and
    // inwards is negative there.
    offsetMax = {-offsets.right / perUnit.x, -offsets.top / perUnit.y};
    SetEdgeOffsets(*object, offsetMin, offsetMax);
}

}  // namespace Quintara::UI

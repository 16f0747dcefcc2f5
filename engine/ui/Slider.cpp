/*
 * Pointer input becomes a fraction along the slider, then a value, and Set stores it, redraws and
 * notifies. Fill and handle are placed purely by their anchors, so they follow a resized parent
 * without another update.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"

namespace Engine {

namespace {
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
int AxisOf(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
}  // namespace

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (max_ == min_) return 0.0f;
    return Mathf::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * Mathf::Clamp01(t)); }

void Slider::Set(float v, bool notify) {
    // std::clamp needs ordered bounds, and min_ may lie above max_, for instance between
    // SetMinValue and SetMaxValue.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    // Runs even when the value is unchanged, since a new range moves the handle, and before the
    // event, so listeners see the slider up to date.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = AxisOf(direction);
    const bool reversed = Reversed(direction);
    if (GameObject* fill = fillRect.Get()) {
        RectTransform& r = fill->rectTransform;
        Vector2 lo{0, 0}, hi{1, 1};
        // Only the edge at the value moves: at t 0.25 the fill spans 0..0.25, or 0.75..1 when
        // reversed.
        float& from = axis == 0 ? (reversed ? lo.x : hi.x) : (reversed ? lo.y : hi.y);
        from = reversed ? 1.0f - t : t;
        r.anchorMin = lo;
        r.anchorMax = hi;
    }
    if (GameObject* handle = handleRect.Get()) {
        RectTransform& r = handle->rectTransform;
        Vector2 lo{0, 0}, hi{1, 1};
        const float at = reversed ? 1.0f - t : t;
        if (axis == 0)
            lo.x = hi.x = at;
        else
            lo.y = hi.y = at;
        r.anchorMin = lo;
        r.anchorMax = hi;
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    if (!IsInteractable() || gameObject() == nullptr) return;
    const Canvas* canvas = Canvas::Of(*gameObject());
    const auto rect = RectLayout::CanvasRectOf(*gameObject());
    if (canvas == nullptr || !rect) return;
    const Vector2 p = canvas->ScreenToCanvas(e.position);
    const int axis = AxisOf(direction);
    const float size = axis == 0 ? rect->width : rect->height;
    if (size <= 0) return;
    // Beyond the slider's ends t leaves 0..1, and SetNormalizedValue clamps it, so a drag may run
    // past them.
    float t = axis == 0 ? (p.x - rect->x) / size : (p.y - rect->y) / size;
    if (Reversed(direction)) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e); }

}  // namespace Engine

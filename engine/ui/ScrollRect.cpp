/*
 * Moves a content rectangle under a viewport by changing its anchoredPosition. Drag handlers place
 * the content from where the drag began, and LateUpdate then glides it, springs it back or
 * measures the drag's speed for a later glide. Both take their limits from GetBounds and
 * OffsetToBounds, worked out afresh from the layout instead of cached. LateUpdate also compares
 * the normalized position with the last frame's, so onValueChanged fires at most once a frame,
 * whatever moved the content.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"

namespace Engine {

namespace {

float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float& AxisRef(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far an over-drag shows: less and less as it grows.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    const float s = std::abs(overStretching);
    // Stays below viewSize however far the drag goes, and keeps the sign of the input. With a view
    // of 500, an overshoot of 100 shows as about 49.5.
    return (1 - (1 / ((s * 0.55f / viewSize) + 1))) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

// Both rectangles come out in the viewport's own units. `valid` is set only at the end, so any
// early return tells callers to leave the content alone.
ScrollRect::Bounds ScrollRect::GetBounds() const {
    Bounds b;
    GameObject* c = content.Get();
    GameObject* v = viewport ? viewport.Get() : gameObject();
    if (c == nullptr || v == nullptr) return b;
    const auto viewSpace = RectLayout::SpaceOf(*v);
    if (!viewSpace) return b;
    b.view = viewSpace->rect;
    // A direct child is laid out straight from its transform; content deeper down goes through
    // canvas units and back.
    if (c->parent() == v) {
        b.content = c->rectTransform.RectIn(viewSpace->rect);
        // Scale about the pivot.
        const Vector2 s = c->rectTransform.localScale;
        const Vector2 pivot{b.content.x + b.content.width * c->rectTransform.pivot.x,
                            b.content.y + b.content.height * c->rectTransform.pivot.y};
        b.content = {pivot.x - (pivot.x - b.content.x) * s.x, pivot.y - (pivot.y - b.content.y) * s.y,
                     b.content.width * s.x, b.content.height * s.y};
    } else {
        const auto contentRect = RectLayout::CanvasRectOf(*c);
        if (!contentRect) return b;
        const Vector2 lo = viewSpace->FromCanvas({contentRect->x, contentRect->y});
        const Vector2 hi = viewSpace->FromCanvas({contentRect->xMax(), contentRect->yMax()});
        b.content = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    b.valid = true;
    return b;
}

// `delta` is a move not yet applied, so a caller can test a position before setting it. Axes that
// don't scroll get no offset.
Vector2 ScrollRect::OffsetToBounds(const Bounds& b, Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const bool enabled[2] = {horizontal, vertical};
    GameObject* c = content.Get();
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) continue;
        float cMin = (axis == 0 ? b.content.x : b.content.y) + Axis(delta, axis);
        float cMax = cMin + (axis == 0 ? b.content.width : b.content.height);
        const float vMin = axis == 0 ? b.view.x : b.view.y;
        const float vMax = vMin + (axis == 0 ? b.view.width : b.view.height);
        // Content smaller than the view may sit anywhere its pivot puts it inside the view.
        const float excess = (vMax - vMin) - (cMax - cMin);
        // Padding small content to the view's size leaves it one resting place, set by its pivot.
        // In a view 0..300, content at 150..250 with pivot 1 counts as -50..250, so it is moved 50
        // to end at 300.
        if (excess > 0) {
            const float pivot = c != nullptr ? Axis(c->rectTransform.pivot, axis) : 0.5f;
            cMin -= excess * pivot;
            cMax += excess * (1 - pivot);
        }
        // A gap at the low edge gives a negative offset, one at the high edge a positive one: cMin
        // 20 with vMin 0 gives -20.
        if (cMin > vMin)
            AxisRef(offset, axis) = vMin - cMin;
        else if (cMax < vMax)
            AxisRef(offset, axis) = vMax - cMax;
    }
    return offset;
}

// The scale of the content's parent, because anchoredPosition is measured in the parent's units.
Vector2 ScrollRect::ContentScale() const {
    GameObject* c = content.Get();
    if (c == nullptr || c->parent() == nullptr) return {1, 1};
    const auto space = RectLayout::SpaceOf(*c->parent());
    return space ? space->scale : Vector2{1, 1};
}

// Only the scale is undone, not the origin: OnDrag uses differences of two such points, where the
// origin cancels. A zero scale is left undivided.
Vector2 ScrollRect::PointerLocal(const PointerEventData& e) const {
    GameObject* c = content.Get();
    const Canvas* canvas = gameObject() != nullptr ? Canvas::Of(*gameObject()) : nullptr;
    if (c == nullptr || canvas == nullptr) return e.position;
    const Vector2 p = canvas->ScreenToCanvas(e.position);
    const Vector2 s = ContentScale();
    return {s.x != 0 ? p.x / s.x : p.x, s.y != 0 ? p.y / s.y : p.y};
}

// An axis that is switched off keeps its current value, so the position set may differ from the
// one asked for.
void ScrollRect::SetContentPosition(Vector2 position) {
    GameObject* c = content.Get();
    if (c == nullptr) return;
    Vector2& current = c->rectTransform.anchoredPosition;
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    current = position;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || content.Get() == nullptr) return;
    dragging_ = true;
    velocity_ = Vector2::zero();
    pointerStart_ = PointerLocal(e);
    contentStart_ = content->rectTransform.anchoredPosition;
}

// Working from the drag's start instead of adding up steps keeps limits from building up an error:
// the content meets the pointer again once it returns.
void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || content.Get() == nullptr) return;
    Vector2 position = contentStart_ + (PointerLocal(e) - pointerStart_);
    // Checked against the bounds at the new position.
    const Vector2 delta = position - content->rectTransform.anchoredPosition;
    const Bounds b = GetBounds();
    if (b.valid) {
        const Vector2 offset = OffsetToBounds(b, delta);
        if (movementType == MovementType::Clamped) {
            position += offset;
        } else if (movementType == MovementType::Elastic) {
            // Takes the content back to the edge, then lets the softened overshoot show. Dragged
            // 100 past the edge of a 500 view, offset is -100 and the content ends about 49.5 past
            // it.
            if (offset.x != 0) position.x = position.x + offset.x - RubberDelta(offset.x, b.view.width);
            if (offset.y != 0) position.y = position.y + offset.y - RubberDelta(offset.y, b.view.height);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    GameObject* c = content.Get();
    if (c == nullptr) return;
    const float dt = Time::unscaledDeltaTime;
    const Bounds b = GetBounds();
    Vector2 position = c->rectTransform.anchoredPosition;
    if (!dragging_ && dt > 0 && b.valid) {
        const Vector2 offset = OffsetToBounds(b, Vector2::zero());
        for (int axis = 0; axis < 2; ++axis) {
            float& v = AxisRef(velocity_, axis);
            float& p = AxisRef(position, axis);
            const float off = Axis(offset, axis);
            if (movementType == MovementType::Elastic && off != 0) {
                // Springs back over about `elasticity` seconds.
                const float k = std::min(1.0f, dt / std::max(elasticity, 0.001f));
                // Each frame covers a share of what is left: at dt 0.02 and elasticity 0.1, a
                // fifth. The last half unit is taken at once, since shrinking steps would go on
                // asking for frames.
                p += off * k;
                v = 0;
                if (std::abs(off * (1 - k)) < 0.5f) p += off * (1 - k);
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second. Speeds under 1 count as rest.
                v *= std::pow(decelerationRate, dt);
                if (std::abs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // `b` was measured before the glide, so the distance moved is passed as the delta.
            position += OffsetToBounds(b, position - c->rectTransform.anchoredPosition);
        }
        const Vector2 before = c->rectTransform.anchoredPosition;
        SetContentPosition(position);
        // Gliding or springing back: the next frame moves it on; at rest nothing is asked for.
        if (!(c->rectTransform.anchoredPosition == before))
            if (Runtime* runtime = Runtime::Current()) runtime->RequestFrame();
    }
    if (dragging_ && inertia && dt > 0) {
        // Follows the drag's speed, smoothed over a few frames.
        if (havePrevious_) {
            // At dt 0.02 the new speed weighs a fifth. Frames in which the content stands still
            // pull the velocity towards zero, so a pause before release weakens the glide.
            const Vector2 speed = (position - previousPosition_) / dt;
            velocity_ = Vector2::Lerp(velocity_, speed, std::min(1.0f, dt * 10));
        }
    }
    // Read back from the transform, because a switched-off axis may have dropped part of
    // `position`.
    previousPosition_ = c->rectTransform.anchoredPosition;
    havePrevious_ = true;
    const Vector2 normalized = normalizedPosition();
    // The first frame only records the value and raises no event.
    const bool changed = lastNormalized_ && !(normalized == *lastNormalized_);
    lastNormalized_ = normalized;
    if (changed) onValueChanged.Invoke(normalized);
}

float ScrollRect::NormalizedPosition(int axis) const {
    const Bounds b = GetBounds();
    if (!b.valid) return 0;
    const float cMin = axis == 0 ? b.content.x : b.content.y;
    const float cSize = axis == 0 ? b.content.width : b.content.height;
    const float vMin = axis == 0 ? b.view.x : b.view.y;
    const float vSize = axis == 0 ? b.view.width : b.view.height;
    // Content that fits has no range to divide by, so the answer is just 0 or 1.
    if (cSize <= vSize) return vMin > cMin ? 1.0f : 0.0f;
    // Content 1000 wide starting at -150 in a 400 view from 0 gives 150 / 600 = 0.25. Overshoot
    // gives values outside 0..1.
    return (vMin - cMin) / (cSize - vSize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    GameObject* c = content.Get();
    const Bounds b = GetBounds();
    if (c == nullptr || !b.valid) return;
    const float cMin = axis == 0 ? b.content.x : b.content.y;
    const float cSize = axis == 0 ? b.content.width : b.content.height;
    const float vMin = axis == 0 ? b.view.x : b.view.y;
    const float vSize = axis == 0 ? b.view.width : b.view.height;
    const float room = cSize - vSize;
    if (room <= 0) return;
    // The reverse of NormalizedPosition: 0.25 with 600 of room wants the low edge at -150, and the
    // content shifts by the difference.
    const float wantedMin = vMin - value * room;
    AxisRef(c->rectTransform.anchoredPosition, axis) += wantedMin - cMin;
}

float ScrollRect::NormalizedPositionOfPage(int page, int pageCount) {
    if (pageCount <= 1) return 0.0f;
    return Mathf::Clamp01(static_cast<float>(page) / static_cast<float>(pageCount - 1));
}

int ScrollRect::NearestPage(int pageCount, int axis) const {
    if (pageCount <= 1) return 0;
    const float p = NormalizedPosition(axis);
    // With 5 pages, 0.6 gives 2.4 and so page 2. The clamp matters during overshoot, where 1.2
    // would round to page 5.
    return std::clamp(static_cast<int>(std::lround(p * (pageCount - 1))), 0, pageCount - 1);
}

void ScrollRect::ScrollToPage(int page, int pageCount, int axis) {
    // Setting the position leaves the velocity as it was, so an old glide would carry the content
    // off the page.
    StopMovement();
    SetNormalizedPosition(NormalizedPositionOfPage(page, pageCount), axis);
}

}  // namespace Engine

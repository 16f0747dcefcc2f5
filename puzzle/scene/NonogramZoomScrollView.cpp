/*
 * Turns touches, wheel and middle-button drags into a scale and a position of the content object.
 * Both values live in that object's transform and no copy is kept here, so the scroll view can
 * move the same content. Pan and ZoomAbout change them and then end in ApplyView, which first
 * clamps the position and then lets the board pin its clue strips. LateUpdate repeats that last
 * step each frame to catch movement that did not come through this class.
 */
#include "puzzle/scene/NonogramZoomScrollView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "puzzle/scene/NonogramGridBuilder.h"

namespace Quintara::Nonogram {

Engine::Vector2 NonogramZoomScrollView::ClampedPosition(Engine::Vector2 position, Engine::Vector2 contentSize,
                                                        float scale, Engine::Vector2 viewSize) {
    auto axis = [scale](float p, float content, float view) {
        // Half of what the scaled content has beyond the view. Content 1000 wide at scale 2 in a
        // view of 800 leaves room 600, so a position of 700 becomes 600; at scale 0.5 the room is
        // negative and the content is centred, which also keeps std::clamp from getting reversed
        // bounds.
        const float room = (content * scale - view) / 2.0f;
        return room <= 0.0f ? 0.0f : std::clamp(p, -room, room);
    };
    return {axis(position.x, contentSize.x, viewSize.x), axis(position.y, contentSize.y, viewSize.y)};
}

Engine::Vector2 NonogramZoomScrollView::PositionZoomedAbout(Engine::Vector2 position, Engine::Vector2 focus,
                                                            float oldScale, float newScale) {
    if (oldScale <= 0.0f) return position;
    // From scale 1 to 2 about focus 100, position 0 becomes -100: the content point 100 units from
    // the pivot stood at 0 + 100 and now stands at -100 + 200, the same place.
    const float k = newScale / oldScale;
    return {focus.x - (focus.x - position.x) * k, focus.y - (focus.y - position.y) * k};
}

// Reading x alone is enough because SetScale writes the same value to both axes.
float NonogramZoomScrollView::Scale() const { return objectToScale ? objectToScale->rectTransform.localScale.x : 1.0f; }

void NonogramZoomScrollView::SetScale(float scale) {
    if (objectToScale) objectToScale->rectTransform.localScale = {scale, scale};
}

Engine::Vector2 NonogramZoomScrollView::ViewMiddle() const {
    const auto rect = Engine::RectLayout::CanvasRectOf(*gameObject());
    return rect ? Engine::Vector2{rect->x + rect->width / 2, rect->y + rect->height / 2} : Engine::Vector2{};
}

Engine::Vector2 NonogramZoomScrollView::FromViewMiddle(Engine::Vector2 canvasPoint) const {
    const auto space = Engine::RectLayout::SpaceOf(*gameObject());
    if (!space) return {};
    const Engine::Vector2 local = space->FromCanvas(canvasPoint);
    // Subtracts the rectangle's own middle, since the local origin need not lie there.
    return {local.x - (space->rect.x + space->rect.width / 2), local.y - (space->rect.y + space->rect.height / 2)};
}

Engine::Vector2 NonogramZoomScrollView::ScreenToCanvas(Engine::Vector2 screen) const {
    const auto* canvas = Engine::Canvas::Of(*gameObject());
    return canvas ? canvas->ScreenToCanvas(screen) : screen;
}

void NonogramZoomScrollView::ZoomAbout(float scale, Engine::Vector2 focusCanvas) {
    if (!objectToScale) return;
    auto& content = objectToScale->rectTransform;
    // The position needs the old scale, so it is worked out before SetScale. ApplyView comes last
    // because its clamp uses the new scale; near an edge it can shift the focus point.
    content.anchoredPosition =
        PositionZoomedAbout(content.anchoredPosition, FromViewMiddle(focusCanvas), Scale(), scale);
    SetScale(scale);
    ApplyView();
}

// Applies the scale as given: canPinch and the zoom limits govern ChangeScale, not this call.
void NonogramZoomScrollView::SetZoomScale(float scale) {
    if (nonogramScroll) nonogramScroll->StopMovement();
    ZoomAbout(scale, ViewMiddle());
    // The board takes its touches at every scale.
    if (nonogramCanvasGroup) nonogramCanvasGroup->blocksRaycasts = true;
    if (onZoomScale) onZoomScale(scale > 1.0f);
}

float NonogramZoomScrollView::ZoomedInScale() const {
    const float readable = board ? board->ReadableZoomScale() : zoomedInScale;
    // With the default limits, a readable scale of 2.6 opens at 2.6, one of 1.5 at zoomedInScale
    // 2, and one of 5 at the maximum, 4.
    return std::clamp(std::max(zoomedInScale, readable), minZoomValue, maxZoomValue);
}

void NonogramZoomScrollView::SetZoomArrowsAlpha(float alpha) {
    if (zoomArrows) zoomArrows->alpha = alpha;
}

void NonogramZoomScrollView::SetNonogramRaycast(bool blocking) {
    if (nonogramCanvasGroup) nonogramCanvasGroup->blocksRaycasts = blocking;
    // Shares canPinch with SetZoomAvailability, so the later of the two calls decides.
    canPinch = !blocking;
}

void NonogramZoomScrollView::ChangeScale(float delta) { ChangeScale(delta, ViewMiddle()); }

void NonogramZoomScrollView::ChangeScale(float delta, Engine::Vector2 focusCanvas) {
    if (!canPinch) return;
    const float scale = Scale();
    if (delta < 0.0f && scale <= minZoomValue) {
        ZoomAbout(minZoomValue, focusCanvas);
    } else if (delta > 0.0f && scale >= maxZoomValue) {
        ZoomAbout(maxZoomValue, focusCanvas);
    } else {
        // No clamp here: one step may pass a limit, and the next one in that direction snaps back.
        ZoomAbout(scale + zoomSpeed * delta * Engine::Time::deltaTime, focusCanvas);
    }
}

void NonogramZoomScrollView::Pan(Engine::Vector2 canvasDelta) {
    if (!objectToScale) return;
    const auto space = Engine::RectLayout::SpaceOf(*gameObject());
    const Engine::Vector2 s = space ? space->scale : Engine::Vector2{1, 1};
    auto& position = objectToScale->rectTransform.anchoredPosition;
    // Canvas units become the view's own units by dividing by its scale; a zero scale leaves the
    // distance unconverted instead of dividing by it.
    position.x += s.x != 0 ? canvasDelta.x / s.x : canvasDelta.x;
    position.y += s.y != 0 ? canvasDelta.y / s.y : canvasDelta.y;
    ApplyView();
}

void NonogramZoomScrollView::ApplyView() {
    const auto space = Engine::RectLayout::SpaceOf(*gameObject());
    if (objectToScale && space) {
        auto& content = objectToScale->rectTransform;
        content.anchoredPosition = ClampedPosition(content.anchoredPosition, content.sizeDelta, Scale(),
                                                   {space->rect.width, space->rect.height});
    }
    // Comes after the clamp, so the strips are pinned against the position the board really ends
    // up in.
    if (board && space) board->PinClueStrips(space->CanvasRect());
}

void NonogramZoomScrollView::Update() {
    auto* ui = Engine::UiSystem::Current();
    if (!ui) return;
    const Engine::InputSystem& input = ui->Input();
    if (input.TouchCount() == 2) {
        // Two fingers move the view; the scroll view waits until both are lifted.
        if (nonogramScroll) nonogramScroll->SetEnabled(false);
        const Engine::Touch& a = input.GetTouch(0);
        const Engine::Touch& b = input.GetTouch(1);
        // Last frame's finger positions, recovered from the deltas; fingers that were 200 pixels
        // apart and are now 220 apart give a spread of 20.
        const Engine::Vector2 a0 = a.position - a.deltaPosition, b0 = b.position - b.deltaPosition;
        const Engine::Vector2 middle = ScreenToCanvas((a.position + b.position) * 0.5f);
        const Engine::Vector2 middleBefore = ScreenToCanvas((a0 + b0) * 0.5f);
        // Pans first, so that the content point that was between the fingers lies under their new
        // middle before the zoom holds it there.
        Pan(middle - middleBefore);
        ChangeScale((a.position - b.position).Magnitude() - (a0 - b0).Magnitude(), middle);
    } else if (input.TouchCount() == 0 && nonogramScroll && !nonogramScroll->enabled()) {
        // Waits for zero touches: with one finger still down neither branch runs, and the scroll
        // view stays off.
        nonogramScroll->SetEnabled(true);
    }
    if (input.WheelDelta() != 0.0f)
        ChangeScale(input.WheelDelta() * wheelNotchPixels,
                    input.HasMousePosition() ? ScreenToCanvas(input.MousePosition()) : ViewMiddle());
    if (const Engine::Vector2 d = input.MiddleDragDelta(); d != Engine::Vector2::zero()) {
        const Engine::Vector2 from = input.MousePosition() - d;
        // Converts both end points and subtracts, so an offset in the conversion would cancel out.
        Pan(ScreenToCanvas(input.MousePosition()) - ScreenToCanvas(from));
    }
}

void NonogramZoomScrollView::LateUpdate() {
    // After the scroll view's own step: a margin drag moved the board this frame.
    ApplyView();
}

}  // namespace Quintara::Nonogram

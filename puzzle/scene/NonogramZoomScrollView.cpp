#include "puzzle/scene/NonogramZoomScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

namespace Quintara::Nonogram {

float NonogramZoomScrollView::Scale() const { return objectToScale ? objectToScale->rectTransform.localScale.x : 1.0f; }

void NonogramZoomScrollView::SetScale(float scale) {
    if (objectToScale) objectToScale->rectTransform.localScale = {scale, scale};
}

void NonogramZoomScrollView::SetZoomScale(float scale) {
    SetScale(scale);
    // Zoomed in by the zoom control, the board stops taking touches: a drag moves it instead.
    if (nonogramCanvasGroup) nonogramCanvasGroup->blocksRaycasts = scale <= 1.0f;
    if (scale <= 1.0f && nonogramScroll) {
        // Back at the whole board: it stands centred again.
        nonogramScroll->StopMovement();
        if (objectToScale) objectToScale->rectTransform.anchoredPosition = {0.0f, 0.0f};
    }
    if (onZoomScale) onZoomScale(scale > 1.0f);
}

void NonogramZoomScrollView::SetZoomArrowsAlpha(float alpha) {
    if (zoomArrows) zoomArrows->alpha = alpha;
}

void NonogramZoomScrollView::SetNonogramRaycast(bool blocking) {
    if (nonogramCanvasGroup) nonogramCanvasGroup->blocksRaycasts = blocking;
    canPinch = !blocking;
}

void NonogramZoomScrollView::ChangeScale(float delta) {
    if (!canPinch) return;
    const float scale = Scale();
    if (delta < 0.0f && scale <= minZoomValue) {
        SetScale(minZoomValue);
    } else if (delta > 0.0f && scale >= maxZoomValue) {
        SetScale(maxZoomValue);
    } else {
        // No clamp here: one step may pass a limit, and the next one in that direction snaps back.
        SetScale(scale + zoomSpeed * delta * Engine::Time::deltaTime);
    }
}

void NonogramZoomScrollView::Update() {
    auto* ui = Engine::UiSystem::Current();
    if (!ui) return;
    const Engine::InputSystem& input = ui->Input();
    if (input.TouchCount() == 2) {
        if (nonogramScroll) nonogramScroll->SetEnabled(false);
        const Engine::Touch& a = input.GetTouch(0);
        const Engine::Touch& b = input.GetTouch(1);
        const float now = (a.position - b.position).Magnitude();
        const float before = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).Magnitude();
        ChangeScale(now - before);
    } else if (input.TouchCount() == 0 && nonogramScroll && !nonogramScroll->enabled()) {
        nonogramScroll->SetEnabled(true);
    }
    if (input.WheelDelta() != 0.0f) ChangeScale(input.WheelDelta() * wheelNotchPixels);
}

}  // namespace Quintara::Nonogram

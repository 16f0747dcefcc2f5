/*
 * Draws one cell of the grid and turns the pointer events on it into moves. Init has to run first:
 * it makes the fill and the cross mark, which ShowLook colours from the stored state, the
 * highlight and the blocked timer. Changes of state or highlight are stored and then fire a
 * trigger through SetAnimatorTrigger, while Update runs the timers down frame by frame. A press
 * starts a move with the selected tool, entering further cells extends it and release finishes it;
 * a drag with no move running goes to the scroll view instead.
 */
#include "puzzle/scene/NonogramCellView.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "puzzle/play/INonogramInteractor.h"
#include "puzzle/play/NonogramToggleCrossMove.h"
#include "puzzle/play/NonogramTogglePaintMove.h"
#include "puzzle/scene/ScenePalette.h"
#include "puzzle/screen/NonogramGraphics.h"

namespace Quintara::Nonogram {

namespace P = ScenePalette;

namespace {
constexpr float kAnimationSeconds = 0.12f;
constexpr float kBlockedSeconds = 0.3f;
}  // namespace

const char* NonogramCellView::TriggerName(NonogramCellState state) {
    switch (state) {
        case NonogramCellState::CrossedByPowerup:
            return "CellCrossPowerup";
        case NonogramCellState::Crossed:
            return "CellCross";
        case NonogramCellState::Blank:
            return "CellClear";
        case NonogramCellState::Painted:
            return "CellPaint";
        case NonogramCellState::PaintedByPowerup:
            return "CellPaintPowerup";
    }
    // Reached only by a value outside the enumerators, which then looks like a blank cell.
    return "CellClear";
}

const char* NonogramCellView::TriggerName(HighlightType type) {
    switch (type) {
        case HighlightType::Default:
            return "CellHighlight";
        case HighlightType::Scan:
            return "CellHighlightErrorScan";
        case HighlightType::Spray:
            return "CellHighlightRandomSpray";
    }
    return "CellHighlight";
}

void NonogramCellView::Init(int x, int y, INonogramInteractor* interactor, NonogramGraphics* graphics) {
    if (isInitialized_) {
        Engine::Debug::LogError("The cell X: " + std::to_string(x) + " Y: " + std::to_string(y) +
                                " is already initialized");
        return;
    }
    isInitialized_ = true;
    cellX = x;
    cellY = y;
    interactor_ = interactor;
    nonogramGraphics_ = graphics;
    fill_ = gameObject()->GetComponent<Engine::Image>();
    // An image already on the object is reused, so the caller may add the cell's fill beforehand.
    if (!fill_) fill_ = gameObject()->AddComponent<Engine::Image>();
    auto* mark = Engine::GameObject::Create("Cross", gameObject());
    mark->rectTransform.anchorMin = {0.2f, 0.2f};
    mark->rectTransform.anchorMax = {0.8f, 0.8f};
    mark->rectTransform.sizeDelta = {0.0f, 0.0f};
    if (auto sprite = Art::UiSprites::Get(Art::UiSpriteNames::IconCross)) {
        auto* icon = mark->AddComponent<Engine::Image>();
        icon->sprite = std::move(sprite);
        icon->preserveAspect = true;
        // The mark must not catch the pointer, or it would cover the middle of the cell's own fill
        // for presses and entries.
        icon->raycastTarget = false;
        crossMark_ = icon;
    } else {
        // Without the sprites the mark is the glyph.
        mark->rectTransform.anchorMin = {0.0f, 0.0f};
        mark->rectTransform.anchorMax = {1.0f, 1.0f};
        auto* glyph = mark->AddComponent<Engine::Text>();
        glyph->text = "\u2715";
        glyph->alignment = Engine::TextAnchor::MiddleCenter;
        glyph->wrap = false;
        glyph->raycastTarget = false;
        // Taken from the cell's height once, here, so the cell needs its size before Init: a
        // height of 50 gives a font size of 31.
        glyph->fontSize = static_cast<int>(gameObject()->rectTransform.sizeDelta.y * 0.62f);
        crossMark_ = glyph;
    }
    mark->SetActive(false);
    ShowLook();
}

// Restarts the press-in timer, or clears it when the animation is skipped. The look itself changes
// at once either way; only the scale is animated.
void NonogramCellView::SetAnimatorTrigger(const char* trigger, bool skipAnimation) {
    lastTrigger_ = trigger;
    skipAnimation_ = skipAnimation;
    animating_ = skipAnimation ? 0.0f : kAnimationSeconds;
    ShowLook();
}

// Rebuilds the whole look from the fields, so it can be called after any change and in any order.
// The later choice wins for the fill: state, then highlight, then blocked flash. The cross depends
// on the state alone and therefore stays visible over a highlight.
void NonogramCellView::ShowLook() {
    if (!fill_) return;
    Engine::Color fill = P::CellBlank;
    bool crossed = false;
    Engine::Color crossColor = P::Cross;
    switch (visualState_) {
        case NonogramCellState::Painted:
            fill = P::CellPainted;
            break;
        case NonogramCellState::PaintedByPowerup:
            fill = P::CellPaintedByPowerup;
            break;
        case NonogramCellState::Crossed:
            crossed = true;
            break;
        case NonogramCellState::CrossedByPowerup:
            crossed = true;
            crossColor = P::CrossByPowerup;
            break;
        case NonogramCellState::Blank:
            break;
    }
    if (isHighlighted_) {
        fill = highlight_ == HighlightType::Scan    ? P::HighlightScan
               : highlight_ == HighlightType::Spray ? P::HighlightSpray
                                                    : P::HighlightDefault;
    }
    if (blocked_ > 0.0f) fill = P::Blocked;
    fill_->color = fill;
    if (crossMark_) {
        crossMark_->color = crossColor;
        // The mark is switched only when its activity really differs, which spares needless
        // activations on repeated calls.
        if (crossMark_->gameObject()->activeSelf() != crossed) crossMark_->gameObject()->SetActive(crossed);
    }
}

void NonogramCellView::Update() {
    if (animating_ <= 0.0f && blocked_ <= 0.0f) return;
    auto& scale = gameObject()->rectTransform.localScale;
    if (animating_ > 0.0f) {
        // The remaining time sets the scale, so the cell is smallest at the start: with 0.06 of
        // 0.12 seconds left it stands at 0.92. Clamping at zero makes the last step land on
        // exactly 1.
        animating_ = std::max(0.0f, animating_ - Engine::Time::deltaTime);
        // A short press-in: the cell shrinks a little and springs back to its size.
        const float s = 1.0f - 0.16f * (animating_ / kAnimationSeconds);
        scale = {s, s};
    }
    if (blocked_ > 0.0f) {
        blocked_ = std::max(0.0f, blocked_ - Engine::Time::deltaTime);
        // The flash colour was painted once by ShowLook, so the look has to be rebuilt when the
        // timer reaches zero. The clamp above makes the exact comparison hold.
        if (blocked_ == 0.0f) ShowLook();
    }
}

// The state is stored even under a highlight, but no trigger fires then; UnhighlightCell fires the
// one for the state held at that time. Setting the same state again does not restart the
// animation.
void NonogramCellView::SetVisualState(NonogramCellState state, bool skipAnimation) {
    const bool changed = state != visualState_;
    visualState_ = state;
    if (!isHighlighted_ && changed) SetAnimatorTrigger(TriggerName(state), skipAnimation);
}

void NonogramCellView::HighlightCell(HighlightType highlightType) {
    // The first highlight stays: another type is ignored until UnhighlightCell has run.
    if (isHighlighted_) return;
    isHighlighted_ = true;
    highlight_ = highlightType;
    SetAnimatorTrigger(TriggerName(highlightType), false);
}

void NonogramCellView::UnhighlightCell() {
    if (!isHighlighted_) return;
    isHighlighted_ = false;
    SetAnimatorTrigger(TriggerName(visualState_), true);
}

void NonogramCellView::BlockedByAssistAnimation() {
    // Set directly rather than through SetAnimatorTrigger, so a press-in under way keeps running
    // beside the flash.
    lastTrigger_ = "CellBlocked";
    blocked_ = kBlockedSeconds;
    ShowLook();
}

void NonogramCellView::OnPointerDown(Engine::PointerEventData&) {
    // A press during a running move is ignored, so a second pointer cannot start another one over
    // it.
    if (interactor_ && !interactor_->IsInteracting()) Interact();
}

void NonogramCellView::Interact() {
    if (LockedInput || !interactor_ || !nonogramGraphics_) return;
    switch (nonogramGraphics_->SelectedTool()) {
        case NonogramToolButtons::Pencil:
            interactor_->StartMove<NonogramTogglePaintMove>(cellX, cellY);
            break;
        case NonogramToolButtons::Cross:
            interactor_->StartMove<NonogramToggleCrossMove>(cellX, cellY);
            break;
    }
}

void NonogramCellView::OnPointerEnter(Engine::PointerEventData&) {
    // A locked grid takes no part of a move, as it starts none.
    if (LockedInput || !interactor_ || !interactor_->IsInteracting()) return;
    interactor_->ContinueConnectedMove(cellX, cellY);
}

void NonogramCellView::OnPointerUp(Engine::PointerEventData&) {
    // LockedInput is not asked here: a move begun before the grid was locked can still be
    // finished.
    if (interactor_ && interactor_->IsInteracting()) interactor_->FinishMove();
}

void NonogramCellView::OnBeginDrag(Engine::PointerEventData& eventData) {
    // Decided once, at the start of the drag, and kept until its end, so that a drag never changes
    // between painting and scrolling midway.
    scrolling_ = scroll && !(interactor_ && interactor_->IsInteracting());
    if (scrolling_) scroll->OnBeginDrag(eventData);
}

void NonogramCellView::OnDrag(Engine::PointerEventData& eventData) {
    if (scrolling_ && scroll) scroll->OnDrag(eventData);
}

void NonogramCellView::OnEndDrag(Engine::PointerEventData& eventData) {
    if (scrolling_ && scroll) scroll->OnEndDrag(eventData);
    scrolling_ = false;
}

}  // namespace Quintara::Nonogram

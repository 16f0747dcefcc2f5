/*
 * Draws one board cell and turns pointer events on it into moves. ShowLook combines the stored
 * state, the highlight and the blocked timer into a fill colour and a cross mark, while
 * SetAnimatorTrigger starts the short press-in. Update runs both timers down and asks for further
 * frames only while one of them is running. On the input side a press starts a move with the
 * selected tool, entering a cell continues it and a release finishes it. Init has to run first,
 * since without the image and the interactor it sets, drawing and input do nothing.
 */
#include "puzzle/scene/NonogramCellGraphics.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "puzzle/play/INonogramInteractor.h"
#include "puzzle/play/NonogramToggleCrossMove.h"
#include "puzzle/play/NonogramTogglePaintMove.h"
#include "puzzle/screen/NonogramGraphics.h"

namespace Quintara::Nonogram {

using Art::UiStyle;

namespace {
constexpr float kAnimationSeconds = 0.12f;
constexpr float kBlockedSeconds = 0.3f;
}  // namespace

const char* NonogramCellGraphics::TriggerName(NonogramCellState state) {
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
    // A state without a case of its own falls back to the blank look's trigger.
    return "CellClear";
}

const char* NonogramCellGraphics::TriggerName(HighlightType type) {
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

void NonogramCellGraphics::Init(int x, int y, INonogramInteractor* interactor, NonogramGraphics* graphics) {
    // A second call keeps the first coordinates and interactor, and does not add another mark
    // under the cell.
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
    if (!fill_) fill_ = gameObject()->AddComponent<Engine::Image>();
    auto* mark = Engine::GameObject::Create("Cross", gameObject());
    mark->rectTransform.anchorMin = {0.2f, 0.2f};
    mark->rectTransform.anchorMax = {0.8f, 0.8f};
    mark->rectTransform.sizeDelta = {0.0f, 0.0f};
    if (auto sprite = Art::UiSprites::Get(Art::UiSpriteNames::IconCross)) {
        auto* icon = mark->AddComponent<Engine::Image>();
        icon->sprite = std::move(sprite);
        icon->preserveAspect = true;
        // The mark lies over the cell and must not catch the pointer events meant for it.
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
        // The size is read once, so the cell's sizeDelta must be set before Init: a height of 40
        // gives 24.8, cut to 24.
        glyph->fontSize = static_cast<int>(gameObject()->rectTransform.sizeDelta.y * 0.62f);
        crossMark_ = glyph;
    }
    mark->SetActive(false);
    // A state set before Init is only stored, because ShowLook returns early without fill_; this
    // call paints it.
    ShowLook();
}

void NonogramCellGraphics::SetAnimatorTrigger(const char* trigger, bool skipAnimation) {
    lastTrigger_ = trigger;
    skipAnimation_ = skipAnimation;
    animating_ = skipAnimation ? 0.0f : kAnimationSeconds;
    if (animating_ > 0.0f) AskForFrame();
    ShowLook();
}

void NonogramCellGraphics::ShowLook() {
    if (!fill_) return;
    Engine::Color fill = UiStyle::Board;
    bool crossed = false;
    Engine::Color crossColor = UiStyle::CrossedMark;
    switch (visualState_) {
        case NonogramCellState::Painted:
            fill = UiStyle::PaintedCell;
            break;
        case NonogramCellState::PaintedByPowerup:
            fill = UiStyle::PaintedByPowerup;
            break;
        case NonogramCellState::Crossed:
            crossed = true;
            break;
        case NonogramCellState::CrossedByPowerup:
            crossed = true;
            crossColor = UiStyle::Accent;
            break;
        case NonogramCellState::Blank:
            break;
    }
    // The order sets the priority: a highlight replaces the state's fill, and the blocked colour
    // below replaces both. The cross mark depends on the state alone, so it stays visible under
    // either.
    if (isHighlighted_) {
        fill = highlight_ == HighlightType::Scan    ? UiStyle::HighlightScan
               : highlight_ == HighlightType::Spray ? UiStyle::HighlightSpray
                                                    : UiStyle::CellHighlight;
    }
    if (blocked_ > 0.0f) fill = UiStyle::Danger;
    fill_->color = fill;
    if (crossMark_) {
        crossMark_->color = crossColor;
        if (crossMark_->gameObject()->activeSelf() != crossed) crossMark_->gameObject()->SetActive(crossed);
    }
}

void NonogramCellGraphics::Update() {
    if (animating_ <= 0.0f && blocked_ <= 0.0f) return;
    auto& scale = gameObject()->rectTransform.localScale;
    if (animating_ > 0.0f) {
        // The scale starts at 0.84 with the full 0.12 seconds left, is 0.92 at 0.06 and ends at
        // exactly 1, because the timer is clamped at zero.
        animating_ = std::max(0.0f, animating_ - Engine::Time::deltaTime);
        // A short press-in: the cell shrinks a little and springs back to its size.
        const float s = 1.0f - 0.16f * (animating_ / kAnimationSeconds);
        scale = {s, s};
    }
    if (blocked_ > 0.0f) {
        blocked_ = std::max(0.0f, blocked_ - Engine::Time::deltaTime);
        // The clamp makes the timer hit exactly zero, so this comparison holds once and the normal
        // colour returns.
        if (blocked_ == 0.0f) ShowLook();
    }
    AskForFrame();
}

void NonogramCellGraphics::AskForFrame() const {
    auto* runtime = Engine::Runtime::Current();
    // At a time scale of zero the timers stand still, so a frame would change nothing, and the
    // division below would be by zero. The wait is converted to real time: 0.3 seconds left at a
    // scale of 0.5 means a frame 0.6 seconds from now.
    if (runtime == nullptr || Engine::Time::timeScale <= 0.0f) return;
    // The press-in moves every frame; the blocked look only changes back when its time is up.
    if (animating_ > 0.0f)
        runtime->RequestFrame();
    else if (blocked_ > 0.0f)
        runtime->RequestFrameAt(Engine::Time::realtimeSinceStartup + blocked_ / Engine::Time::timeScale);
}

void NonogramCellGraphics::SetVisualState(NonogramCellState state, bool skipAnimation) {
    const bool changed = state != visualState_;
    visualState_ = state;
    // While highlighted, the new state is only stored. A blank cell painted under a highlight
    // keeps the highlight's look until UnhighlightCell fires the trigger of the stored state.
    if (!isHighlighted_ && changed) SetAnimatorTrigger(TriggerName(state), skipAnimation);
}

void NonogramCellGraphics::HighlightCell(HighlightType highlightType) {
    // The first highlight wins: another type is ignored until UnhighlightCell has run.
    if (isHighlighted_) return;
    isHighlighted_ = true;
    highlight_ = highlightType;
    SetAnimatorTrigger(TriggerName(highlightType), false);
}

void NonogramCellGraphics::UnhighlightCell() {
    if (!isHighlighted_) return;
    isHighlighted_ = false;
    SetAnimatorTrigger(TriggerName(visualState_), true);
}

void NonogramCellGraphics::BlockedByAssistAnimation() {
    lastTrigger_ = "CellBlocked";
    // Must be set before the two calls below, as both read it. A repeated block starts the full
    // time again.
    blocked_ = kBlockedSeconds;
    AskForFrame();
    ShowLook();
}

namespace {
// Two fingers on the screen are a gesture of the view, not a move.
bool ViewGesture() {
    auto* ui = Engine::UiSystem::Current();
    return ui && ui->Input().TouchCount() >= 2;
}
}  // namespace

void NonogramCellGraphics::OnPointerDown(Engine::PointerEventData&) {
    if (ViewGesture()) {
        // A second finger ends the move in progress, so that the gesture does not go on changing
        // cells.
        if (interactor_ && interactor_->IsInteracting()) interactor_->FinishMove();
        return;
    }
    if (interactor_ && !interactor_->IsInteracting()) Interact();
}

void NonogramCellGraphics::Interact() {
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

void NonogramCellGraphics::OnPointerEnter(Engine::PointerEventData&) {
    // A locked grid takes no part of a move, as it starts none.
    if (LockedInput || !interactor_ || !interactor_->IsInteracting()) return;
    if (ViewGesture()) {
        interactor_->FinishMove();
        return;
    }
    interactor_->ContinueConnectedMove(cellX, cellY);
}

void NonogramCellGraphics::OnPointerUp(Engine::PointerEventData&) {
    // LockedInput is not checked here, so a move that was under way when the grid got locked can
    // still be finished.
    if (interactor_ && interactor_->IsInteracting()) interactor_->FinishMove();
}

// The cell keeps its drags, so that the board's scroll view above it never takes one: the drag
// goes on entering cells, which the move follows.
void NonogramCellGraphics::OnBeginDrag(Engine::PointerEventData&) {}
void NonogramCellGraphics::OnDrag(Engine::PointerEventData&) {}
void NonogramCellGraphics::OnEndDrag(Engine::PointerEventData&) {}

}  // namespace Quintara::Nonogram

/*
 * Connects the tool, undo and zoom buttons to the level's screen, interactor and zoom view, and
 * keeps their look in step with the game. Init stores the three collaborators, subscribes the
 * clicks and signals, and ends in SetupGameMode, which decides what is visible for the mode. After
 * that, clicks change the state through ToolPointerClick, OnUndoButtonPressed and ToggleZoom,
 * while signals lead back to RefreshTools and RefreshUndoAvailability, which read the current
 * state anew instead of trusting what the signal carries. The collaborators are plain pointers, so
 * screenObject_ is tested before most uses to tell whether the screen still exists.
 */
#include "puzzle/hud/NonogramBottomHud.h"

#include "engine/ui/Image.h"

#include "nonogram/signals/NonogramCellChangeAttemptSignal.h"
#include "nonogram/signals/NonogramLevelReloadedSignal.h"
#include "nonogram/signals/ToolChangedSignal.h"
#include "nonogram/signals/ZoomChangedSignal.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/views/ScreenKit.h"
#include "puzzle/hud/HudRules.h"
#include "puzzle/play/INonogramInteractor.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "puzzle/screen/NonogramZoomScrollGraphics.h"
#include "puzzle/skiplevel/UISkipLevelButton.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Nonogram {

using Art::UiStyle;
using ServiceLocator::GameServices;

namespace {
// The backing and the glyph change colour as a pair: Accent goes with OnColour, Secondary with
// Ink. A button the scene does not supply is skipped.
void ShowSelected(const Engine::Ref<Engine::Button>& button, bool selected) {
    if (!button) return;
    if (auto* image = button->GetComponent<Engine::Image>())
        image->color = selected ? UiStyle::Accent : UiStyle::Secondary;
    if (auto* glyph = UI::ButtonGlyph(*button)) UI::SetGlyphColor(*glyph, selected ? UiStyle::OnColour : UiStyle::Ink);
}
}  // namespace

void NonogramBottomHud::Init(INonogramScreen& graphics, INonogramInteractor& interactor,
                             NonogramZoomScrollGraphics* zoom, NonogramGameMode mode) {
    screen_ = &graphics;
    screenObject_ = Engine::Ref<Engine::Behaviour>(graphics.RoutineHost());
    if (interactor_) interactor_->RemoveMoveFinishListener(moveFinished_);
    interactor_ = &interactor;
    zoom_ = zoom;
    if (pencilTool)
        pencilClicked_ = pencilTool->onClick.Subscribe([this] { ToolPointerClick(NonogramToolButtons::Pencil); });
    if (crossTool)
        crossClicked_ = crossTool->onClick.Subscribe([this] { ToolPointerClick(NonogramToolButtons::Cross); });
    if (undoButton) undoClicked_ = undoButton->onClick.Subscribe([this] { OnUndoButtonPressed(); });
    if (zoomButton) zoomClicked_ = zoomButton->onClick.Subscribe([this] { ToggleZoom(); });
    // Sets the button's first state, since the listeners below report only later changes.
    RefreshUndoAvailability();
    // The flag the move engine sends says a move was kept, not that its undo would change a cell:
    // the button asks the engine itself, after every move and every change of a cell (the lives
    // rule's correction, a powerup's reveal, a restart can each take an undo away or give one).
    interactor.AddMoveFinishListener(moveFinished_, [this](bool) { RefreshUndoAvailability(); });
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>()) {
        toolChanged_ =
            dispatcher->AddScopedListener<ToolChangedSignal>([this](const ToolChangedSignal*) { RefreshTools(); });
        cellChanged_ = dispatcher->AddScopedListener<NonogramCellChangeAttemptSignal>(
            [this](const NonogramCellChangeAttemptSignal*) { RefreshUndoAvailability(); });
        levelReloaded_ = dispatcher->AddScopedListener<NonogramLevelReloadedSignal>(
            [this](const NonogramLevelReloadedSignal*) { RefreshUndoAvailability(); });
    }
    SetupGameMode(mode);
}

NonogramGraphics* NonogramBottomHud::Screen() const {
    // screen_ is a plain pointer and cannot tell that its object is gone, so screenObject_ is
    // tested before the cast touches it. The result is also null when the screen is some other
    // INonogramScreen, and callers must allow for that.
    return screenObject_ ? dynamic_cast<NonogramGraphics*>(screen_) : nullptr;
}

void NonogramBottomHud::SetupGameMode(NonogramGameMode mode) {
    mode_ = mode;
    // This comes before the calls below because EnableHud(true) activates the bar's children,
    // which would bring back a cross or undo button that the mode hides.
    if (mode == NonogramGameMode::Default) EnableHud(true);
    // Only the visibility part of the state is used here, so the tool passed in is not a
    // selection; RefreshTools works out the highlight.
    const auto bar = HudRules::ToolBarState(NonogramToolButtons::Pencil, mode);
    SetCrossToolActive(bar.crossVisible);
    SetUndoButtonActive(bar.undoVisible);
    SetZoomButtonActive(true);
    if (toolsHolderImage) {
        Engine::Color backing = UiStyle::ToolWell;
        // The backing is hidden through its alpha, so its object stays active.
        backing.a = bar.backingVisible ? backing.a : 0.0f;
        toolsHolderImage->color = backing;
    }
    RefreshTools();
}

void NonogramBottomHud::RefreshTools() {
    NonogramGraphics* screen = Screen();
    // The screen's own selection wins. The last clicked tool stands in only when Screen() gives
    // null.
    const auto selected = screen ? screen->SelectedTool() : LastToolButtonClicked;
    const auto bar = HudRules::ToolBarState(selected, mode_);
    ShowSelected(pencilTool, bar.pencilSelected);
    ShowSelected(crossTool, bar.crossSelected);
}

void NonogramBottomHud::ToolPointerClick(NonogramToolButtons tool) {
    // Stored before the refresh, so that without a screen the highlight still follows the click.
    LastToolButtonClicked = tool;
    if (NonogramGraphics* screen = Screen()) screen->SetSelectedTool(tool);
    RefreshTools();
}

void NonogramBottomHud::SelectPencil() {
    // The test is on the last clicked tool, not on the screen's selection; when that is already
    // the pencil, only the highlight is redrawn.
    if (LastToolButtonClicked == NonogramToolButtons::Cross) ToolPointerClick(NonogramToolButtons::Pencil);
    RefreshTools();
}

void NonogramBottomHud::RefreshUndoAvailability() {
    if (!undoButton) return;
    // With no interactor or no living screen the answer is false, and the button is disabled
    // without asking the engine.
    const bool canUndo = interactor_ && screenObject_ && interactor_->CanUndoChangeACell();
    undoButton->interactable = canUndo;
    // The backing fades by the button's states; the glyph on it greys with it.
    if (auto* glyph = UI::ButtonGlyph(*undoButton))
        UI::SetGlyphColor(*glyph, canUndo ? UiStyle::Ink : UiStyle::DisabledInk);
}

void NonogramBottomHud::OnUndoButtonPressed() {
    if (!interactor_ || !screenObject_) return;
    interactor_->UndoLastMove();
    RefreshUndoAvailability();
}

void NonogramBottomHud::SetZoom(float scale) {
    zoomScale_ = scale;
    if (zoom_ && screenObject_) zoom_->SetZoomScale(scale);
    if (zoomButton) {
        if (auto* glyph = UI::ButtonGlyph(*zoomButton)) {
            // The glyph shows what the next press will do: above 1 it offers zooming out, at 1 or
            // below zooming in. It may be drawn as an image or as text, so both are handled, and a
            // sprite that is not found leaves the old one in place.
            const bool zoomedIn = scale > 1.0f;
            if (auto* image = glyph->GetComponent<Engine::Image>()) {
                if (auto sprite = Art::UiSprites::Get(zoomedIn ? Art::UiSpriteNames::IconZoomOut
                                                               : Art::UiSpriteNames::IconZoomIn))
                    image->sprite = sprite;
            }
            if (auto* text = glyph->GetComponent<Engine::Text>()) text->text = zoomedIn ? "\u2212" : "+";
        }
    }
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        dispatcher->Dispatch<ZoomChangedSignal>();
}

void NonogramBottomHud::ToggleZoom() {
    // Any scale above 1 goes back to 1. From 1 the zoom view chooses the target, and without it
    // the constant gives 2, so presses alternate between 1 and 2.
    SetZoom(zoomScale_ > 1.0f ? 1.0f : (zoom_ && screenObject_ ? zoom_->ZoomedInScale() : ZoomedInScale));
}

void NonogramBottomHud::EnableHud(bool enable) {
    // The bar's backing goes with its buttons: an empty bar would stay as a blank band.
    if (auto* backing = GetComponent<Engine::Image>()) backing->SetEnabled(enable);
    // The skip button comes back only when it was shown.
    auto* skip = skipLevelButton.Get();
    // With enable true and a skip button never shown, that child gets false and the others true.
    // With enable false every child is hidden, but skipLevelButtonShown_ is left alone, so a later
    // EnableHud(true) can restore it.
    for (auto& child : gameObject()->children())
        child->SetActive(enable && (!skip || child.get() != skip->gameObject() || skipLevelButtonShown_));
}

void NonogramBottomHud::SetUndoButtonActive(bool active) {
    if (undoButton) undoButton->gameObject()->SetActive(active);
}

void NonogramBottomHud::SetZoomButtonActive(bool active) {
    if (zoomButton) zoomButton->gameObject()->SetActive(active);
}

void NonogramBottomHud::SetCrossToolActive(bool active) {
    if (crossTool) crossTool->gameObject()->SetActive(active);
}

void NonogramBottomHud::OnDestroy() {
    // The interactor is not owned here, so it is called only while the screen still exists.
    // Clearing the pointer then makes later undo refreshes and presses do nothing with it.
    if (interactor_ && screenObject_) interactor_->RemoveMoveFinishListener(moveFinished_);
    interactor_ = nullptr;
    toolChanged_.Unsubscribe();
    cellChanged_.Unsubscribe();
    levelReloaded_.Unsubscribe();
}

void NonogramBottomHud::SetSkipLevelButtonActive(bool active) {
    auto* skip = skipLevelButton.Get();
    if (!skip) return;
    // Remembered for EnableHud, which would otherwise not know whether to show this button again.
    skipLevelButtonShown_ = active;
    skip->gameObject()->SetActive(active);
    skip->SetEnabled(active);
}

}  // namespace Quintara::Nonogram

#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "nonogram/board/NonogramToolButtons.h"
#include "nonogram/levels/NonogramGameMode.h"
#include "puzzle/screen/NonogramBottomHudGraphics.h"
#include "startup/signals/SignalListenerToken.h"

namespace Quintara::Nonogram {

class NonogramGraphics;
class UISkipLevelButton;

// The level's tool bar: the pencil and cross tools (the selected one highlighted), the undo button
// (enabled exactly while an undo would change a cell) and the zoom button, which switches the board
// between its whole view and the zoomed-in one.
class NonogramBottomHud : public Engine::Behaviour, public NonogramBottomHudGraphics {
public:
    // The zoom control's scale when the zoom view names none.
    static constexpr float ZoomedInScale = 2.0f;

    // The tool the player clicked last, shared by every level.
    static inline NonogramToolButtons LastToolButtonClicked = NonogramToolButtons::Pencil;

    // Scene-supplied.
    Engine::Ref<Engine::Image> toolsHolderImage;
    Engine::Ref<Engine::Button> pencilTool;
    Engine::Ref<Engine::Button> crossTool;
    Engine::Ref<Engine::Button> undoButton;
    Engine::Ref<Engine::Button> zoomButton;
    // Hidden from its start; shown only through SetSkipLevelButtonActive.
    Engine::Ref<UISkipLevelButton> skipLevelButton;

    // NonogramBottomHudGraphics
    void Init(INonogramScreen& graphics, INonogramInteractor& interactor, NonogramZoomScrollGraphics* zoom,
              NonogramGameMode mode) override;
    void SelectPencil() override;

    void SetupGameMode(NonogramGameMode mode);
    void ToolPointerClick(NonogramToolButtons tool);
    void OnUndoButtonPressed();
    void SetZoom(float scale);
    void ToggleZoom();
    void EnableHud(bool enable);
    void SetUndoButtonActive(bool active);
    void SetZoomButtonActive(bool active);
    void SetCrossToolActive(bool active);
    void SetSkipLevelButtonActive(bool active);

    float ZoomScale() const { return zoomScale_; }

protected:
    void OnDestroy() override;

private:
    void RefreshTools();
    // Enabled exactly when an undo would change a cell under the current rules.
    void RefreshUndoAvailability();
    NonogramGraphics* Screen() const;

    INonogramScreen* screen_ = nullptr;
    Engine::Ref<Engine::Behaviour> screenObject_;
    INonogramInteractor* interactor_ = nullptr;
    NonogramZoomScrollGraphics* zoom_ = nullptr;
    NonogramGameMode mode_ = NonogramGameMode::Default;
    float zoomScale_ = 1.0f;
    bool skipLevelButtonShown_ = false;
    GameSignals::SignalListenerToken moveFinished_ = GameSignals::SignalListenerToken::New();
    Engine::Subscription toolChanged_, cellChanged_, levelReloaded_;
    Engine::Subscription pencilClicked_, crossClicked_, undoClicked_, zoomClicked_;
};

}  // namespace Quintara::Nonogram

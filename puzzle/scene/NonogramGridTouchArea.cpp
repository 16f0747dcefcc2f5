/*
 * Ends the interactor's current move when the pointer leaves this object; with no move under way,
 * or before Init has supplied the interactor, an exit does nothing.
 */
#include "puzzle/scene/NonogramGridTouchArea.h"

#include "engine/core/Debug.h"
#include "puzzle/play/INonogramInteractor.h"

namespace Quintara::Nonogram {

void NonogramGridTouchArea::Init(INonogramInteractor* interactor) {
    if (isInitialized_) {
        Engine::Debug::LogError("NonogramGridTouchArea is already initialized");
        return;
    }
    isInitialized_ = true;
    interactor_ = interactor;
}

void NonogramGridTouchArea::OnPointerExit(Engine::PointerEventData&) {
    if (interactor_ && interactor_->IsInteracting()) interactor_->FinishMove();
}

}  // namespace Quintara::Nonogram

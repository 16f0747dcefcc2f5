#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandlers.h"

namespace Quintara::Nonogram {

class INonogramInteractor;

// Covers the grid: a drag that leaves it ends its move there, as a release does.
class NonogramGridTouchArea : public Engine::Behaviour, public Engine::IPointerExitHandler {
public:
    // Once only; a second call is logged and changes nothing.
    void Init(INonogramInteractor* interactor);
    void OnPointerExit(Engine::PointerEventData& eventData) override;

private:
    INonogramInteractor* interactor_ = nullptr;
    bool isInitialized_ = false;
};

}  // namespace Quintara::Nonogram

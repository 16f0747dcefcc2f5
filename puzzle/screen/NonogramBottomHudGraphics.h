#pragma once
#include "nonogram/levels/NonogramGameMode.h"

namespace Quintara::Nonogram {

class INonogramInteractor;
class INonogramScreen;
class NonogramZoomScrollGraphics;

// View port: the scene implements it.
// The level's tool bar as the level screen drives it.
class NonogramBottomHudGraphics {
public:
    virtual ~NonogramBottomHudGraphics() = default;
    virtual void Init(INonogramScreen& graphics, INonogramInteractor& interactor, NonogramZoomScrollGraphics* zoom,
                      NonogramGameMode mode) = 0;
    virtual void SelectPencil() = 0;
};

}  // namespace Quintara::Nonogram

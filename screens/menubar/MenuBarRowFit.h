#pragma once
#include "engine/core/Behaviour.h"

namespace Quintara::MenuBar {

// Keeps the bar's row of buttons inside the bar: while the shown buttons are wider together than
// the row, the row is scaled down evenly about its centre, so that each keeps its look.
class MenuBarRowFit : public Engine::Behaviour {
public:
    // The scale that fits buttons `needed` wide into `available` (1 when they fit).
    static float FitScale(float needed, float available);

protected:
    void LateUpdate() override;
};

}  // namespace Quintara::MenuBar

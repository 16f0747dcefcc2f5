#pragma once
#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::Popups {

// Asks whether to leave the game; its quit control ends the application.
class ExitGameConfirmationPopup : public PopupBaseGraphics {
public:
    // Bound to the quit control.
    void OnExitClick();
};

}  // namespace Quintara::Popups

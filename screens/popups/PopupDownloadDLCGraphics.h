#pragma once
#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::Popups {

// The content-download prompt the start-up screen waits on: its confirm button records the
// answer (Initialization::PopupDownloadDLC::ShouldContinue) and closes the popup; the back key
// cannot dismiss it.
class PopupDownloadDLCGraphics : public PopupBaseGraphics {
public:
    // The confirm button.
    void Continue();

protected:
    void OnBackKeyPressed() override {}
};

}  // namespace Quintara::Popups

/*
 * Records the player's yes in the start-up flag, then closes the popup.
 */
#include "screens/popups/PopupDownloadDLCGraphics.h"

#include "startup/boot/PopupDownloadDLC.h"

namespace Quintara::Popups {

void PopupDownloadDLCGraphics::Continue() {
    Initialization::PopupDownloadDLC::ShouldContinue = true;
    ClosePopup();
}

}  // namespace Quintara::Popups

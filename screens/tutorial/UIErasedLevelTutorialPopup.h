#pragma once
#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::Tutorial {

// The erase-mode event's explanation; its scene provides whatever paging it shows.
class UIErasedLevelTutorialPopup : public Popups::PopupBaseGraphics {
public:
    // Opens it over the current screen, without arguments.
    static void Open();
};

}  // namespace Quintara::Tutorial

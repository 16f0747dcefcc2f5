#pragma once
#include "screens/menubar/UIMainMenuButton.h"

namespace Quintara::MenuBar {

// The menu bar's event button: opens the event map ("map-event"/"MapEvent") and shows its
// call-to-action mark until the erase-mode event's how-to was shown once.
class UIEventMainMenuButton : public UIMainMenuButton {
public:
    void UpdateUI() override;
    void OnMenuButtonClick() override;

protected:
    void Start() override;
};

}  // namespace Quintara::MenuBar

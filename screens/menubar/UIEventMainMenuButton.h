#pragma once
#include "screens/menubar/UIMainMenuButton.h"

namespace Quintara::MenuBar {

// The menu bar's event button: counts its clicks (reported as "event_screen_button_clicked"),
// opens the event map ("map-event"/"MapEvent") and, once the event is open to the player, shows
// its call-to-action mark until the erase-mode event's how-to was shown once.
class UIEventMainMenuButton : public UIMainMenuButton {
public:
    // The framework preference that counts the button's clicks.
    static constexpr const char* EVENTS_BUTTON_CLICKED = "EventsButtonClicked";

    void UpdateUI() override;
    void OnMenuButtonClick() override;

protected:
    void Start() override;
};

}  // namespace Quintara::MenuBar

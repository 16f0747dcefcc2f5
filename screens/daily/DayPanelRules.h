#pragma once
#include <optional>

#include "screens/daily/CalendarDayState.h"

namespace Quintara::Daily {

// The one action button of the day panel.
enum class StateButton {
    PlayButton = 0,
    // Play after paying soft currency.
    SCButton = 1,
    // Play after a rewarded ad.
    AdButton = 2,
};

// Which picture and button the day panel under the calendar shows for the selected day.
struct DayPanelRules {
    enum class Picture {
        // The level's solved picture.
        Resolution = 0,
        // Not solved yet: a question mark.
        Unknown = 1,
        // A padlock.
        Locked = 2,
    };

    struct Day {
        CalendarDayState state = CalendarDayState::Unavailable;
        bool completed = false;
        bool bought = false;
        // An attempt is saved.
        bool saved = false;
        bool isToday = false;
        // VIP, or a positive no-ads credit.
        bool freePlay = false;
        // The rewarded-ad record is on, a controller exists and the panel is not refreshed on
        // the shop's close.
        bool adOffered = false;
        bool adAvailable = false;
    };

    struct Look {
        Picture picture = Picture::Locked;
        std::optional<StateButton> button;
        bool pauseShown = false;
    };

    static Look LookOf(const Day& day);
    // The button of a day that is not completed and not bought, or of a completed locked one
    // (`UpdatePlayButton`); nothing for no button.
    static std::optional<StateButton> PlayButtonOf(const Day& day);
};

}  // namespace Quintara::Daily

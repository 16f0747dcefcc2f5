/*
 * Derives the day panel's look purely from the Day passed in: the state and completion choose the
 * picture, and PlayButtonOf settles the button where neither completion nor an earlier purchase
 * has.
 */
#include "screens/daily/DayPanelRules.h"

namespace Quintara::Daily {

DayPanelRules::Look DayPanelRules::LookOf(const Day& day) {
    Look look;
    switch (day.state) {
        case CalendarDayState::Locked:
            look.picture = day.completed ? Picture::Resolution : Picture::Locked;
            // A completed locked day gets SCButton even with freePlay, since PlayButtonOf is not
            // asked.
            look.button = day.completed ? std::optional<StateButton>(StateButton::SCButton) : PlayButtonOf(day);
            break;
        case CalendarDayState::Unlocked:
            look.picture = day.completed ? Picture::Resolution : Picture::Unknown;
            look.button =
                day.completed || day.bought ? std::optional<StateButton>(StateButton::PlayButton) : PlayButtonOf(day);
            break;
        default:
            look.picture = Picture::Locked;
            break;
    }
    look.pauseShown = day.saved && day.state != CalendarDayState::Unavailable;
    return look;
}

// Past days and saved attempts get a button only through freePlay. For an unsaved today the order
// is free play, then an available ad, then soft currency.
std::optional<StateButton> DayPanelRules::PlayButtonOf(const Day& day) {
    if (!day.isToday || day.saved)
        return day.freePlay ? std::optional<StateButton>(StateButton::PlayButton) : std::nullopt;
    if (day.freePlay) return StateButton::PlayButton;
    if (day.adOffered && day.adAvailable) return StateButton::AdButton;
    return StateButton::SCButton;
}

}  // namespace Quintara::Daily

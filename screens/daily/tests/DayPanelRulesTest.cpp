// The day panel under the daily calendar: which picture and which button a selected day shows.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "screens/daily/DayPanelRules.h"

namespace {

using Quintara::Daily::CalendarDayState;
using Quintara::Daily::DayPanelRules;
using Quintara::Daily::StateButton;
using Picture = DayPanelRules::Picture;

// Runs a table of days through DayPanelRules::LookOf and compares the picture, the button and the
// pause mark it returns with the row's expectations. A row names just the facts that matter to it,
// and the fields it leaves out keep their defaults, so a completed day has no saved attempt unless
// the row says so. Read together, the rows also show which fact outweighs which: a future day with
// a saved attempt still expects the locked picture and no pause mark.
TEST(DayPanelRulesTest, PictureAndButtonFollowTheDayStateCompletionPurchaseAndPlayer) {
    struct Case {
        const char* what;
        DayPanelRules::Day day;
        Picture picture;
        // An empty optional is an expectation of its own: the panel must show no button, and a
        // returned button fails the row.
        std::optional<StateButton> button;
        bool pause;
    };
    using S = CalendarDayState;
    // The rows for today differ by one fact at a time. An offered and available ad gives AdButton,
    // an offer without an available ad falls back to SCButton, and a saved attempt leaves a
    // non-VIP with no button.
    const std::vector<Case> cases = {
        {"a completed locked past day is replayed for coins",
         {.state = S::Locked, .completed = true},
         Picture::Resolution,
         StateButton::SCButton,
         false},
        {"an uncompleted locked past day of a non-VIP has no button (its cell sells it)",
         {.state = S::Locked},
         Picture::Locked,
         std::nullopt,
         false},
        {"a VIP's uncompleted unbought yesterday plays",
         {.state = S::Unlocked, .freePlay = true},
         Picture::Unknown,
         StateButton::PlayButton,
         false},
        {"a completed unlocked day plays",
         {.state = S::Unlocked, .completed = true},
         Picture::Resolution,
         StateButton::PlayButton,
         false},
        {"a bought day plays",
         {.state = S::Unlocked, .bought = true, .saved = true},
         Picture::Unknown,
         StateButton::PlayButton,
         true},
        {"today for a non-VIP without an ad",
         {.state = S::Unlocked, .isToday = true},
         Picture::Unknown,
         StateButton::SCButton,
         false},
        {"today for a non-VIP with an ad ready",
         {.state = S::Unlocked, .isToday = true, .adOffered = true, .adAvailable = true},
         Picture::Unknown,
         StateButton::AdButton,
         false},
        {"today, an ad offered but none loaded",
         {.state = S::Unlocked, .isToday = true, .adOffered = true},
         Picture::Unknown,
         StateButton::SCButton,
         false},
        {"today with a saved attempt, non-VIP: no button",
         {.state = S::Unlocked, .saved = true, .isToday = true},
         Picture::Unknown,
         std::nullopt,
         true},
        {"today with a saved attempt, VIP",
         {.state = S::Unlocked, .saved = true, .isToday = true, .freePlay = true},
         Picture::Unknown,
         StateButton::PlayButton,
         true},
        {"a future day", {.state = S::Unavailable, .saved = true}, Picture::Locked, std::nullopt, false},
        {"outside the month", {.state = S::OtherMonth, .completed = true}, Picture::Locked, std::nullopt, false},
    };
    for (const auto& c : cases) {
        // The expectations below are shared by the rows, so this text is what tells which row
        // failed.
        SCOPED_TRACE(c.what);
        const auto look = DayPanelRules::LookOf(c.day);
        EXPECT_EQ(look.picture, c.picture);
        EXPECT_EQ(look.button, c.button);
        EXPECT_EQ(look.pauseShown, c.pause);
    }
}

}  // namespace

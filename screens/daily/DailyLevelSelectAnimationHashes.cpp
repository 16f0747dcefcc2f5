/*
 * Switches from a calendar day's state to its stored trigger hash; a state without its own case
 * yields 0, so a newly added state needs a hash and a case here.
 */
#include "screens/daily/DailyLevelSelectAnimationHashes.h"

namespace Quintara::Daily {

int DailyLevelSelectAnimationHashes::Of(CalendarDayState state) {
    switch (state) {
        case CalendarDayState::Locked:
            return Locked;
        case CalendarDayState::Unlocked:
            return Unlocked;
        case CalendarDayState::OtherMonth:
            return OtherMonth;
        case CalendarDayState::Unavailable:
            return Unavailable;
        case CalendarDayState::Inactive:
            return Inactive;
        default:
            return 0;
    }
}

}  // namespace Quintara::Daily

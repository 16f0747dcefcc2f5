#pragma once
#include <string>

#include "campaigns/surprise/SeasonClock.h"

namespace Quintara::Erase {

// The count-down text of the event's season: days, hours, minutes and seconds of the time left
// in `timerFormat` ("{0}d {1:00}:{2:00}:{3:00}", so 1d 02:03:04) while more than a day is left;
// within the last day hours, minutes and seconds alone, up to 24:00:00 for exactly a day. Whole
// seconds, rounded down; no time left reads 00:00:00.
std::string EventCountdownText(Campaign::SeasonClock::Duration left, const std::string& timerFormat);

}  // namespace Quintara::Erase

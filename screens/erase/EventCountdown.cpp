/*
 * Turns a remaining duration into clock text, picking the layout by whether more than a day is
 * left.
 */
#include "screens/erase/EventCountdown.h"

#include "framework/util/TextFormat.h"

namespace Quintara::Erase {

std::string EventCountdownText(Campaign::SeasonClock::Duration left, const std::string& timerFormat) {
    const long long total = left.count() > 0 ? left.count() / Campaign::SeasonClock::TicksPerSecond : 0;
    constexpr long long day = 86'400;
    const long long minutes = total / 60 % 60, seconds = total % 60;
    // For example, 90,061 seconds takes the format with days as 1, 1, 1, 1, while exactly 86,400
    // stays here and gives 24:00:00.
    if (total <= day) return KVKit::TextFormat::Format("{0:00}:{1:00}:{2:00}", total / 3600, minutes, seconds);
    return KVKit::TextFormat::Format(timerFormat, total / day, total % day / 3600, minutes, seconds);
}

}  // namespace Quintara::Erase

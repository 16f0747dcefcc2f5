#pragma once

namespace Quintara::Daily {

// The daily calendar ("daily-level-select"/"DailyLevelSelect") and its popups: the past-day
// purchase ("popup-play-past-daily"/"PopupPlayPastDaily") and the one-time tip
// ("popup-past-daily-tip"/"PopupPastDailyTip"). Reached only through the daily campaign.
class DailyCalendarScenes {
public:
    static constexpr int Weeks = 6;

    static void RegisterScenes();
};

}  // namespace Quintara::Daily

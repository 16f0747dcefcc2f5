#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "framework/time/DateTime.h"

namespace Quintara::LocalNotifications {

// The plugin id of each of the game's reminders.
enum class LocalNotificationId : std::int32_t {
    Dummy = 0,
    NewDaily = 1,
    FinishDaily = 2,
    Retention1Day = 3,
    Retention2Days = 4,
    Retention3Days = 5,
    Retention4Days = 6,
    Retention5Days = 7,
    Retention6Days = 8,
    Retention1Week = 9,
    Retention2Weeks = 10,
    Retention3Weeks = 11,
    Retention4Weeks = 12,
};

// "NewDaily", "Retention1Day" ...
const char* ToString(LocalNotificationId id);

// The game's reminders while it is in the background: a morning and an evening daily reminder and
// ten retention reminders over four weeks, all through the framework's notification system (so
// the player's switch applies). No reminder is ever scheduled 0 seconds ahead (a daily hour that
// is less than a second away goes to the next day), and scheduling again replaces a listed
// reminder of the same id instead of adding a second one. Main thread only.
class LocalNotifications {
public:
    static constexpr int NewDailyNotificationHour = 10;
    static constexpr int FinishDailyNotificationHour = 22;
    static constexpr const char* TITLE = "Quintara";
    static constexpr const char* TYPE_FORMAT = "LocalNotification#{0}";

    // The message key of every scheduled id.
    static const std::map<LocalNotificationId, std::string>& LocalNotificationLocaleKey();

    static void ScheduleNotifications();
    static void ScheduleDailyNotifications();
    static void ScheduleNewDailyNotification();
    static void ScheduleFinishDailyNotification();
    static void ScheduleRetentionNotifications();
    static void ScheduleNotification(LocalNotificationId id, std::int64_t secondsToTrigger);
    // Whole seconds from now to the next local time at hour:00:00, at least 1.
    static std::int64_t GetSecondsUntilNotification(int hour);
    static void UnscheduleNotifications();

    // The local wall-clock time now (tests fix it); empty: the system clock.
    static void SetClockForTesting(std::function<KVKit::DateTime()> now);
};

}  // namespace Quintara::LocalNotifications

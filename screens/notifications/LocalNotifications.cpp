/*
 * Turns the game's reminders into entries of the framework's notification system. The daily ones
 * aim at a local hour and the retention ones at a fixed number of days from now, and both end in
 * ScheduleNotification, which replaces an earlier reminder of the same id, looks up the text and
 * sends it. The only state kept here is the replaceable clock, which affects the daily times
 * alone.
 */
#include "screens/notifications/LocalNotifications.h"

#include <ctime>
#include <vector>

#include "framework/notifications/KVNotificationSystem.h"
#include "framework/util/TextFormat.h"
#include "presentation/ostrellocalization/Localization.h"

namespace Quintara::LocalNotifications {

namespace {

// A static inside the function exists from its first use, whatever the order in which files are
// initialised. It is returned by reference so that SetClockForTesting can assign to it.
std::function<KVKit::DateTime()>& Clock() {
    static std::function<KVKit::DateTime()> clock;
    return clock;
}

KVKit::DateTime LocalNow() { return Clock() ? Clock()() : KVKit::DateTime::Now(); }

// The longest delay, 28 days, is 2419200 seconds and fits the 32-bit product.
constexpr std::int32_t kDaySeconds = 86400;

// The retention reminders in schedule order, with their delays in days.
struct Retention {
    LocalNotificationId id;
    std::int32_t days;
};
constexpr Retention kRetentions[] = {
    {LocalNotificationId::Retention1Day, 1},    {LocalNotificationId::Retention2Days, 2},
    {LocalNotificationId::Retention3Days, 3},   {LocalNotificationId::Retention4Days, 4},
    {LocalNotificationId::Retention5Days, 5},   {LocalNotificationId::Retention6Days, 6},
    {LocalNotificationId::Retention1Week, 7},   {LocalNotificationId::Retention2Weeks, 14},
    {LocalNotificationId::Retention3Weeks, 21}, {LocalNotificationId::Retention4Weeks, 28},
};

}  // namespace

// The names become part of the notification type sent to the framework, so renaming one changes
// that type. A value outside the enum falls through to "Dummy".
const char* ToString(LocalNotificationId id) {
    switch (id) {
        case LocalNotificationId::Dummy:
            return "Dummy";
        case LocalNotificationId::NewDaily:
            return "NewDaily";
        case LocalNotificationId::FinishDaily:
            return "FinishDaily";
        case LocalNotificationId::Retention1Day:
            return "Retention1Day";
        case LocalNotificationId::Retention2Days:
            return "Retention2Days";
        case LocalNotificationId::Retention3Days:
            return "Retention3Days";
        case LocalNotificationId::Retention4Days:
            return "Retention4Days";
        case LocalNotificationId::Retention5Days:
            return "Retention5Days";
        case LocalNotificationId::Retention6Days:
            return "Retention6Days";
        case LocalNotificationId::Retention1Week:
            return "Retention1Week";
        case LocalNotificationId::Retention2Weeks:
            return "Retention2Weeks";
        case LocalNotificationId::Retention3Weeks:
            return "Retention3Weeks";
        case LocalNotificationId::Retention4Weeks:
            return "Retention4Weeks";
    }
    return "Dummy";
}

// Retention texts repeat in a cycle of four: day 1 and day 5 share a message, as do day 2 and day
// 6. Dummy has no entry because it is not scheduled here.
const std::map<LocalNotificationId, std::string>& LocalNotifications::LocalNotificationLocaleKey() {
    static const std::map<LocalNotificationId, std::string> keys = {
        {LocalNotificationId::NewDaily, "LocalNotification1LocaleKey"},
        {LocalNotificationId::FinishDaily, "LocalNotificationHoursLeftLocaleKey"},
        {LocalNotificationId::Retention1Day, "LocalNotification2LocaleKey"},
        {LocalNotificationId::Retention2Days, "LocalNotification3LocaleKey"},
        {LocalNotificationId::Retention3Days, "LocalNotification4LocaleKey"},
        {LocalNotificationId::Retention4Days, "LocalNotification5LocaleKey"},
        {LocalNotificationId::Retention5Days, "LocalNotification2LocaleKey"},
        {LocalNotificationId::Retention6Days, "LocalNotification3LocaleKey"},
        {LocalNotificationId::Retention1Week, "LocalNotification4LocaleKey"},
        {LocalNotificationId::Retention2Weeks, "LocalNotification5LocaleKey"},
        {LocalNotificationId::Retention3Weeks, "LocalNotification2LocaleKey"},
        {LocalNotificationId::Retention4Weeks, "LocalNotification3LocaleKey"},
    };
    return keys;
}

void LocalNotifications::ScheduleNotifications() {
    ScheduleDailyNotifications();
    ScheduleRetentionNotifications();
}

void LocalNotifications::ScheduleDailyNotifications() {
    ScheduleNewDailyNotification();
    ScheduleFinishDailyNotification();
}

void LocalNotifications::ScheduleNewDailyNotification() {
    ScheduleNotification(LocalNotificationId::NewDaily, GetSecondsUntilNotification(NewDailyNotificationHour));
}

void LocalNotifications::ScheduleFinishDailyNotification() {
    ScheduleNotification(LocalNotificationId::FinishDaily, GetSecondsUntilNotification(FinishDailyNotificationHour));
}

void LocalNotifications::ScheduleRetentionNotifications() {
    // Delays count from the moment of the call and not from midnight, so these arrive at the time
    // of day at which they were scheduled: two weeks are 14 * 86400 = 1209600 seconds.
    for (const auto& retention : kRetentions) ScheduleNotification(retention.id, kDaySeconds * retention.days);
}

void LocalNotifications::ScheduleNotification(LocalNotificationId id, std::int64_t secondsToTrigger) {
    auto& system = KVKit::KVNotificationSystem::instance();
    // A reminder already listed under this id (a focus loss without a return in between) is
    // replaced, so the player never gets it twice.
    std::vector<KVKit::KVLocalNotification> earlier;
    // Matches are copied out first, so that the list is not being walked while CancelNotification
    // works on it.
    for (const auto& listed : system.savedNotifications)
        if (listed.id == static_cast<std::int32_t>(id)) earlier.push_back(listed);
    for (const auto& listed : earlier) system.CancelNotification(listed);

    KVKit::KVLocalNotification notification;
    notification.id = static_cast<std::int32_t>(id);
    notification.title = TITLE;
    // An id without a key, or a key without a translation, is still sent, with an empty message.
    const auto key = LocalNotificationLocaleKey().find(id);
    if (key != LocalNotificationLocaleKey().end())
        notification.message = OstrelLocalization::UI::Localization::Get(key->second).value_or(std::string());
    notification.secondsToTrigger = secondsToTrigger;
    // NewDaily gives "LocalNotification#NewDaily".
    notification.type = KVKit::TextFormat::Format(TYPE_FORMAT, ToString(id));
    system.Send(std::move(notification));
}

// For hour 10: at 09:30:00 the result is 1800. At 10:59:00 the difference is -3540, and a day
// added makes 82860. At 09:59:59.5 only 0.5 is left, which cuts to 0, so the second step returns
// 86400.
std::int64_t LocalNotifications::GetSecondsUntilNotification(int hour) {
    const KVKit::DateTime now = LocalNow();
    // Seconds (with the fraction) from now to today's hour:00:00; the target is tomorrow's when the
    // hour has begun already. Local calendar arithmetic: a day is 86400 seconds.
    const double sinceMidnight = now.Hour * 3600.0 + now.Minute * 60.0 + now.Second + now.Ticks / 1e7;
    double until = hour * 3600.0 - sinceMidnight;
    // Comparing hours alone is enough: at exactly 10:00:00 the hour has begun, and the result is a
    // full day instead of 0.
    if (now.Hour >= hour) until += kDaySeconds;
    auto seconds = static_cast<std::int64_t>(until);  // cut toward zero
    // Less than a whole second away: the reminder would fire at once, so it goes to the next day.
    if (seconds <= 0) seconds = static_cast<std::int64_t>(until + kDaySeconds);
    return seconds;
}

// Leaves the clearing to the framework's system as a whole and does not go through the ids of this
// class.
void LocalNotifications::UnscheduleNotifications() { KVKit::KVNotificationSystem::instance().CleanNotifications(); }

// The clock stays replaced for the whole process, so a test that sets it has to pass an empty
// function afterwards to return to the system time.
void LocalNotifications::SetClockForTesting(std::function<KVKit::DateTime()> now) { Clock() = std::move(now); }

}  // namespace Quintara::LocalNotifications

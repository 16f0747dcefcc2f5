/*
 * Starts a session on initialisation and again after a long enough absence. Pause and lost focus
 * store the current UTC time; resume and regained focus compare it with the clock and may call
 * OnSessionStart. That method reports the start, raises the session count, clears the stored time
 * and then notifies listeners.
 */
#include "analytics/app/Session.h"

#include <cmath>

#include "analytics/KVAnalytics.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/net/WebRequests.h"
#include "framework/time/NativeTimeService.h"

namespace KVKit {
namespace {

// Seconds with fraction since the epoch of a UTC date-time (a local one by its offset).
double Seconds(const DateTime& t) {
    using namespace std::chrono;
    const sys_days day{year{t.Year} / month{static_cast<unsigned>(t.Month)} /
                       std::chrono::day{static_cast<unsigned>(t.Day)}};
    // A local time has its offset subtracted to reach UTC: 02:00 with OffsetMinutes 120 counts as
    // 00:00.
    const double whole = static_cast<double>(day.time_since_epoch().count()) * 86400.0 + t.Hour * 3600.0 +
                         t.Minute * 60.0 + t.Second - (t.Kind == DateTimeKind::Local ? t.OffsetMinutes * 60.0 : 0.0);
    // Ticks adds the fraction of a second in 100-nanosecond units, so 5,000,000 adds 0.5.
    return whole + t.Ticks / 1e7;
}

}  // namespace

Session::Session(int inactiveIntervalInSeconds, std::shared_ptr<ITimeService> clock,
                 std::shared_ptr<IUserPropertyManager> properties, std::shared_ptr<IAppAnalytics> analytics)
    : sessionIntervalInSeconds(inactiveIntervalInSeconds),
      timeService(std::move(clock)),
      userPropertyManager(std::move(properties)),
      appAnalytics(std::move(analytics)) {
    if (!timeService) throw ArgumentNullException("timeService");
    if (!userPropertyManager) throw ArgumentNullException("userPropertyManager");
    if (!appAnalytics) throw ArgumentNullException("appAnalytics");
}

void Session::MarkSessionTime() { lastMarkedSessionTime = timeService->UtcNow(); }

void Session::VerifySessionCondition() {
    // Without a marked time there is no absence to measure, as when resume and focus both arrive
    // and the first has already started a session.
    if (!lastMarkedSessionTime) return;
    const double inactive = Seconds(timeService->UtcNow()) - Seconds(*lastMarkedSessionTime);
    // Rounding up makes any excess count: with an interval of 30, an absence of 30.0 s starts
    // nothing, while 30.2 s becomes 31 and does.
    if (sessionIntervalInSeconds < static_cast<long long>(std::ceil(inactive))) OnSessionStart();
}

void Session::OnSessionStart() {
    appAnalytics->LogSessionStart(WebRequests::GetInternetStatus(), true, std::chrono::duration<double, std::milli>(0));
    userPropertyManager->IncrementUserProperty(CUMULATIVE_SESSION_USER_PROPERTY, 1);
    // Cleared before listeners run, so they see no pending mark and a following focus callback
    // cannot start a second session for the same absence.
    lastMarkedSessionTime.reset();
    sessionStart_.Invoke();
}

std::shared_ptr<Session> SessionFactory::Create(int inactiveIntervalSession,
                                                std::shared_ptr<IAppAnalytics> appAnalytics,
                                                std::shared_ptr<ITimeService> timeService) {
    if (!timeService) timeService = NativeTimeService::Instance();
    return std::make_shared<Session>(inactiveIntervalSession, std::move(timeService),
                                     Quintara::Analytics::KVAnalytics::SharedInstance(), std::move(appAnalytics));
}

}  // namespace KVKit

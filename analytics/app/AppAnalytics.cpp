/*
 * Turns install, session-start and rating calls into named events and sends each to the sink at
 * once. Install and session start differ only in the event name, so both go through SendAppEvent,
 * which converts the status to text and rounds the duration. A rating goes straight to the sink
 * with its answer as text.
 */
#include "analytics/app/AppAnalytics.h"

#include <cmath>
#include <vector>

#include "framework/errors/ArgumentNullException.h"

namespace KVKit {

AppAnalytics::AppAnalytics(std::shared_ptr<IAnalytics> sink) : analytics(std::move(sink)) {
    // Tests the member, not the argument, because the move has already emptied sink.
    if (!analytics) throw ArgumentNullException("analytics");
}

void AppAnalytics::LogInstall(InternetStatus deviceStatus, bool resumedApp,
                              std::chrono::duration<double, std::milli> loadingTime) {
    SendAppEvent(INSTALL, deviceStatus, resumedApp, loadingTime);
}

void AppAnalytics::LogSessionStart(InternetStatus deviceStatus, bool resumedApp,
                                   std::chrono::duration<double, std::milli> loadingTime) {
    SendAppEvent(SESSION_START, deviceStatus, resumedApp, loadingTime);
}

void AppAnalytics::LogRating(RatingValue ratingOption) {
    analytics->SendEvent(RATING, {AnalyticsParameter(RATING_VALUE, RatingName(ratingOption))});
}

std::string AppAnalytics::RatingName(RatingValue value) {
    switch (value) {
        case RatingValue::Rate:
            return "rate";
        case RatingValue::Later:
            return "later";
        case RatingValue::Never:
            return "never";
    }
    // Reached only by a value outside the three enumerators, such as one cast from 7, which yields
    // "7".
    return std::to_string(static_cast<int>(value));
}

void AppAnalytics::SendAppEvent(const char* name, InternetStatus deviceStatus, bool resumedApp,
                                std::chrono::duration<double, std::milli> loadingTime) {
    // Every status other than Offline is reported as "online".
    const std::string status = deviceStatus == InternetStatus::Offline ? "offline" : "online";
    // Half a millisecond rounds away from zero, as the whole-number parameter expects.
    const double milliseconds = std::round(loadingTime.count());
    // The duration stays a double after rounding: 1499.5 ms goes out as 1500.
    analytics->SendEvent(name, {AnalyticsParameter(DEVICE_STATUS, status), AnalyticsParameter(RESUMED_APP, resumedApp),
                                AnalyticsParameter(LOAD_DURATION_MILLISECONDS, milliseconds)});
}

}  // namespace KVKit

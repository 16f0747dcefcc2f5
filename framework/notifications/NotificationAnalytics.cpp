/*
 * Turns the notification system's switch changes and taps into named events with parameters, and
 * sends them straight to the analytics sink it shares ownership of.
 */
#include "framework/notifications/NotificationAnalytics.h"

#include "framework/analytics/IAnalytics.h"
#include "framework/errors/ArgumentNullException.h"

namespace KVKit {

NotificationAnalytics::NotificationAnalytics(std::shared_ptr<IAnalytics> analytics) : analytics_(std::move(analytics)) {
    // Refusing a null sink here lets both log methods use the pointer unchecked. The test reads
    // the member because the parameter has already been moved from.
    if (!analytics_) throw ArgumentNullException("analytics");
}

void NotificationAnalytics::LogChangeLocalNotification(bool enabled) {
    analytics_->SendEvent(CHANGE_LOCAL_NOTIFICATION_EVENT, {AnalyticsParameter("klocal_notification", enabled)});
}

void NotificationAnalytics::LogNotificationClicked(bool isLocal, const std::string& notificationId,
                                                   const std::string& notificationType) {
    analytics_->SendEvent(NOTIFICATIONS_CLICKED_EVENT, {AnalyticsParameter("is_local", isLocal),
                                                        AnalyticsParameter("notification_id", notificationId),
                                                        AnalyticsParameter("notification_type", notificationType)});
}

}  // namespace KVKit

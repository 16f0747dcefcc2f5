#pragma once
#include <memory>
#include <string>

namespace KVKit {

class IAnalytics;

// The notification system's events.
class NotificationAnalytics {
public:
    static constexpr const char* CHANGE_LOCAL_NOTIFICATION_EVENT = "kv_change_local_notification";
    static constexpr const char* NOTIFICATIONS_CLICKED_EVENT = "kv_notifications_clicked";

    // Throws ArgumentNullException "analytics" without a sink.
    explicit NotificationAnalytics(std::shared_ptr<IAnalytics> analytics);

    // "klocal_notification": 1 or 0.
    void LogChangeLocalNotification(bool enabled);
    // "is_local" 1 or 0, "notification_id", "notification_type".
    void LogNotificationClicked(bool isLocal, const std::string& notificationId, const std::string& notificationType);

private:
    std::shared_ptr<IAnalytics> analytics_;
};

}  // namespace KVKit

#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/AndroidJavaObject.h"

namespace Platform {

// The phone's local-notification facility, as the framework's notification system calls it.
// The calls and their arguments are the plugin's own; the system passes them through unchanged.
class ILocalNotificationPlugin {
public:
    virtual ~ILocalNotificationPlugin() = default;

    // One schedule call. A notification with this id, title and text is shown after delayMs
    // milliseconds, even when the app is not running; tapping it opens the app.
    struct ScheduleRequest {
        std::int32_t id = 0;
        std::int64_t delayMs = 0;
        std::string title;
        std::string message;
        std::string ticker;  // the message again
        std::int32_t sound = 1;
        std::int32_t vibrate = 1;
        std::int32_t lights = 1;
        std::string bigIcon;    // empty
        std::string smallIcon;  // "notification_icon", the app's icon resource
        std::int32_t color = 0;
        std::string bundleIdentifier;  // the app's package identifier
    };

    virtual void Schedule(const ScheduleRequest& request) = 0;
    // Removes a scheduled or shown notification with this id.
    virtual void Cancel(std::int32_t id) = 0;
    // Removes the app's shown notifications from the notification shade.
    virtual void ClearGroup() = 0;
    // Creates the channel that scheduled notifications use; context is the application context
    // (none on a platform without one).
    virtual void CreateDefaultChannel(const std::shared_ptr<AndroidJavaObject>& context) = 0;
    // The id of the notification whose tap opened this run of the app, -1 when none did.
    virtual std::int32_t GetClickedNotificationId() = 0;
};

}  // namespace Platform

#pragma once
#include <cstdint>
#include <string>

namespace KVKit {

// One local notification as the notification system schedules and lists it. Stored as JSON by
// field name.
class KVLocalNotification {
public:
    static constexpr const char* NEGATIVE_ID_ERROR =
        "[KVLocalNotification] Cant create a notification with a negative id!";

    KVLocalNotification() = default;
    // A negative notificationId logs NEGATIVE_ID_ERROR and leaves every field at its default.
    KVLocalNotification(std::int32_t notificationId, std::string notificationTitle, std::string notificationMessage,
                        std::int64_t delaySeconds, std::string notificationType);

    std::int32_t id = 0;  // the plugin's id; the key for cancelling and finding the tapped one
    std::string type;     // the caller's category tag
    std::string title;
    std::string message;
    std::int64_t secondsToTrigger = 0;
    std::int32_t fireDate = 0;  // low 32 bits of the local fire time's tick count, set by Send
    std::string soundName;      // never passed to the plugin

    // "[KVLocalNotification: id=…, type=…, title=…, message=…, secondsToTrigger=…, fireDate=…, soundName=…]"
    std::string ToString() const;

    // The stored form: a JSON object with the seven fields by name.
    std::string ToJson() const;
    bool operator==(const KVLocalNotification&) const = default;
};

}  // namespace KVKit

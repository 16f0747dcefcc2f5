/*
 * Builds a notification record and renders it as log text or as JSON; the system class stores the
 * JSON form and reads it back by the same key names.
 */
#include "framework/notifications/KVLocalNotification.h"

#include <nlohmann/json.hpp>

#include "framework/log/LogManagement.h"
#include "framework/util/TextFormat.h"

namespace KVKit {

KVLocalNotification::KVLocalNotification(std::int32_t notificationId, std::string notificationTitle,
                                         std::string notificationMessage, std::int64_t delaySeconds,
                                         std::string notificationType) {
    // Id 0 passes; -1 is refused without an exception, so the caller still gets an object, with id
    // 0 and empty texts.
    if (notificationId < 0) {
        LogManagement::LogError("KVLocalNotification", NEGATIVE_ID_ERROR);
        return;
    }
    id = notificationId;
    title = std::move(notificationTitle);
    message = std::move(notificationMessage);
    secondsToTrigger = delaySeconds;
    type = std::move(notificationType);
}

std::string KVLocalNotification::ToString() const {
    return TextFormat::Format(
        "[KVLocalNotification: id={0}, type={1}, title={2}, message={3}, secondsToTrigger={4}, fireDate={5}, "
        "soundName={6}]",
        id, type, title, message, secondsToTrigger, fireDate, soundName);
}

std::string KVLocalNotification::ToJson() const {
    // ordered_json keeps the keys in the order written here. A key renamed here must also change
    // in ParseList, which silently falls back to a default for a missing key.
    nlohmann::ordered_json json{{"id", id},
                                {"type", type},
                                {"title", title},
                                {"message", message},
                                {"secondsToTrigger", secondsToTrigger},
                                {"fireDate", fireDate},
                                {"soundName", soundName}};
    return json.dump();
}

}  // namespace KVKit

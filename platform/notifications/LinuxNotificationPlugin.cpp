/*
 * Discards notification requests, leaving a single console warning as the trace of scheduling.
 */
#include "platform/notifications/LinuxNotificationPlugin.h"

#include "engine/core/Debug.h"

namespace Platform {

void LinuxNotificationPlugin::Schedule(const ScheduleRequest&) {
    if (warned_) return;
    // The flag belongs to the object, so a second plugin instance would warn once more.
    warned_ = true;
    Engine::Debug::LogWarning("[LinuxNotificationPlugin] Local notifications are not available on this platform.");
}

void LinuxNotificationPlugin::Cancel(std::int32_t) {}

void LinuxNotificationPlugin::ClearGroup() {}

void LinuxNotificationPlugin::CreateDefaultChannel(const std::shared_ptr<AndroidJavaObject>&) {}

std::int32_t LinuxNotificationPlugin::GetClickedNotificationId() { return -1; }

}  // namespace Platform

/*
 * Two buttons that call the notification system and report a failure as a warning in the log.
 */
#include "app/devtools/LocalNotificationsQATools.h"

#include <imgui.h>

#include "app/devtools/QAPanelsTool.h"
#include "engine/core/Debug.h"
#include "framework/notifications/KVLocalNotification.h"
#include "framework/notifications/KVNotificationSystem.h"

namespace Quintara::QATools {

using KVKit::KVNotificationSystem;

void LocalNotificationsQATools::RequestPermission() {
    Engine::Debug::Log("Requesting notification permission...");
    // The instance() call is inside the try as well, so a failure to get the system is logged
    // rather than thrown through Draw.
    try {
        KVNotificationSystem::instance().RequestNotificationPermission();
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[LocalNotificationsQATools] No notification system: ") + e.what());
    }
}

void LocalNotificationsQATools::TriggerNotification() {
    Engine::Debug::Log("Triggering notification in 10 seconds...");
    try {
        // The 10 is the delay in seconds announced by the log line and the button's label, so the
        // three have to change together.
        KVNotificationSystem::instance().Send(KVKit::KVLocalNotification(0, "DummyTitle", "DummyMessage", 10, "Dummy"));
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[LocalNotificationsQATools] No notification system: ") + e.what());
    }
}

void LocalNotificationsQATools::Draw() {
    if (ImGui::Button("Request permission")) RequestPermission();
    QAPanelsTool::Track("Notifications/Request");
    if (ImGui::Button("Trigger notification (10 s)")) TriggerNotification();
    QAPanelsTool::Track("Notifications/Trigger");
}

}  // namespace Quintara::QATools

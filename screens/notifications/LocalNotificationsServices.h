#pragma once
#include "engine/core/Ref.h"
#include "framework/async/Task.h"
#include "screens/notifications/LocalNotificationsController.h"

namespace Quintara::LocalNotifications {

// The start-up creator of the local reminders. Nothing calls it in this edition, so no reminder
// is ever scheduled.
class LocalNotificationsServices {
public:
    LocalNotificationsServices() = delete;

    // Makes the controller from its bundle and completes with it; it is registered nowhere, as it
    // keeps itself across scenes. Fails with the load's failure.
    static KVKit::Task<Engine::Ref<LocalNotificationsController>> InitializeLocalNotificationsController();
};

}  // namespace Quintara::LocalNotifications

/*
 * Hands the making of the controller to LocalNotificationsController::Instantiate; an exception
 * from there passes through co_await to the caller.
 */
#include "screens/notifications/LocalNotificationsServices.h"

namespace Quintara::LocalNotifications {

KVKit::Task<Engine::Ref<LocalNotificationsController>>
LocalNotificationsServices::InitializeLocalNotificationsController() {
    auto controller = co_await LocalNotificationsController::Instantiate();
    co_return controller;
}

}  // namespace Quintara::LocalNotifications

#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/async/Task.h"

namespace Quintara::LocalNotifications {

// Schedules the game's reminders when the app loses focus and cancels them when it regains it.
// One persistent object for the run, made from the bundle "local-notifications".
class LocalNotificationsController : public Engine::Behaviour {
public:
    static constexpr const char* BUNDLE_NAME = "local-notifications";
    static constexpr const char* ASSET_NAME = "LocalNotificationsController";

    // Loads the controller's asset, makes its object through the instance manager and completes
    // with the controller; fails with the load's failure.
    static KVKit::Task<Engine::Ref<LocalNotificationsController>> Instantiate();
    // Destroys the controller's object and unloads the bundle.
    void Dispose();

    // The template the asset names, registered by Instantiate.
    static void RegisterTemplate();

protected:
    void Awake() override;
    void OnApplicationFocus(bool focused) override;
};

}  // namespace Quintara::LocalNotifications

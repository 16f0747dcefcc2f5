/*
 * Ties the reminders to the app's focus events. Instantiate registers the template, loads the
 * asset from its bundle, then makes the object by the same name; Awake carries that object across
 * scene loads, and OnApplicationFocus drives the scheduling until Dispose ends it.
 */
#include "screens/notifications/LocalNotificationsController.h"

#include <stdexcept>

#include "content/bundles/BundleResources.h"
#include "engine/assets/JsonAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "framework/app/KVApp.h"
#include "screens/notifications/LocalNotifications.h"

namespace Quintara::LocalNotifications {

void LocalNotificationsController::RegisterTemplate() {
    // Keeps the first registration, so Instantiate may run again, for example after Dispose.
    if (Engine::Prefabs::Has(ASSET_NAME)) return;
    Engine::Prefabs::Register(ASSET_NAME,
                              [](Engine::GameObject& root) { root.AddComponent<LocalNotificationsController>(); });
}

KVKit::Task<Engine::Ref<LocalNotificationsController>> LocalNotificationsController::Instantiate() {
    // Has to precede the Instantiate call below, which finds the template by ASSET_NAME.
    RegisterTemplate();
    auto request = co_await Content::BundleResources::LoadAssetAsync<Engine::JsonAsset>(BUNDLE_NAME, ASSET_NAME);
    // The asset is only checked for presence; the object itself is built from the template.
    if (!request->Asset())
        throw std::runtime_error(std::string("[LocalNotificationsController] The asset ") + ASSET_NAME +
                                 " could not be loaded from the bundle " + BUNDLE_NAME + ".");
    auto* object = KVKit::KVApp::InstanceManager().Instantiate(ASSET_NAME, nullptr, false);
    auto* controller = object ? object->GetComponent<LocalNotificationsController>() : nullptr;
    // Reached both when no object was made and when it lacks the component.
    if (!controller) throw std::runtime_error("[LocalNotificationsController] The controller could not be made.");
    co_return Engine::Ref<LocalNotificationsController>(controller);
}

void LocalNotificationsController::Dispose() {
    KVKit::KVApp::InstanceManager().Destroy(gameObject());
    // Uses only static data, so it does not depend on the object just destroyed.
    Content::BundleResources::UnloadBundle(BUNDLE_NAME);
}

void LocalNotificationsController::Awake() { KVKit::KVApp::InstanceManager().DontDestroyOnLoad(gameObject()); }

void LocalNotificationsController::OnApplicationFocus(bool focused) {
    if (focused)
        LocalNotifications::UnscheduleNotifications();
    else
        LocalNotifications::ScheduleNotifications();
}

}  // namespace Quintara::LocalNotifications

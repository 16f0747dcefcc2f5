#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "framework/notifications/KVLocalNotification.h"
#include "framework/notifications/NotificationAnalytics.h"

namespace Platform {
class ILocalNotificationPlugin;
}

namespace KVKit {

class IAnalytics;
class IKVJsonStore;

// The framework's bridge to the phone's local notifications: schedules and cancels them through
// the notification plugin, keeps the list of those it scheduled (stored under "_KVNotifications"
// at pause, focus loss and quit), holds the player's switch that allows them, and reports the
// switch and the tap that opened the app. One persistent object, reached through instance().
// Main thread only.
class KVNotificationSystem : public Engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "KVNotificationSystem";
    static constexpr const char* IS_NOTIFICATION_ALLOWED_KEY = "_KV_isNotificationAllowed";
    static constexpr const char* SAVED_NOTIFICATIONS_KEY = "_KVNotifications";
    static constexpr const char* SMALL_ICON = "notification_icon";
    static constexpr const char* NO_SAVED_NOTIFICATIONS_ERROR = "No saved notification were found";
    static constexpr const char* NOTIFICATION_NOT_FOUND = "Could not find the saved notification with id {0}";

    // What the system is built over; set before the first instance() (the game's wiring does, and
    // tests do). A missing plugin stands for a plugin class that cannot be reached; a missing store
    // keeps the list for this run only; a missing analytics sink is refused when the system is made.
    struct Dependencies {
        std::shared_ptr<Platform::ILocalNotificationPlugin> plugin;
        std::shared_ptr<IKVJsonStore> store;
        std::shared_ptr<IAnalytics> analytics;
        // Whether this platform allows notifications when the player never chose (Android: yes).
        bool allowedByDefault = false;
        // The local wall-clock time now (tests fix it); empty: the system clock.
        std::function<std::chrono::system_clock::time_point()> now;
    };
    static void Configure(Dependencies dependencies);
    // This platform's notification plugin.
    static std::shared_ptr<Platform::ILocalNotificationPlugin> PlatformPlugin();

    // Creates the system on first use (its object survives scene loads) and runs its start-up.
    static KVNotificationSystem& instance();
    static bool HasInstance();

    bool isNotificationAllowed() const;
    void isNotificationAllowed(bool allowed);
    void EnableNotifications();
    void DisableNotifications();
    void RequestNotificationPermission();

    // Schedules the notification and lists it (nothing when notifications are not allowed).
    void Send(KVLocalNotification notification);
    // Cancels the record's id at the plugin and removes that very record from the list.
    void CancelNotification(const KVLocalNotification& notification);
    // Cancels every listed notification, clears the shown ones and empties the list.
    void CleanNotifications();
    // The first listed record with that id.
    std::optional<KVLocalNotification> GetNotification(std::int32_t notificationId) const;
    void ClearAndroidGroupNotifications();
    void InitializeAndroidDefaultChannel();
    // The plugin's clicked id; -1 when the plugin cannot be reached.
    std::int32_t GetLaunchedNotificationId();
    bool WasAppLaunchedByNotification() const { return launchedNotificationId >= 0; }
    // Writes the list under SAVED_NOTIFICATIONS_KEY.
    void SerializeAndSave();

    std::shared_ptr<NotificationAnalytics> notificationAnalytics;
    std::int32_t launchedNotificationId = -1;
    std::vector<KVLocalNotification> savedNotifications;

    // Forgets the instance and the configuration (tests).
    static void ResetForTesting();

protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void StartUp();
    static inline KVNotificationSystem* instance_ = nullptr;
};

}  // namespace KVKit

/*
 * Schedules and cancels local notifications through a plugin while keeping a matching list that
 * outlives the run in a JSON store. Configure fills one shared set of dependencies, and the first
 * instance() call then builds the object and runs StartUp. That loads the saved list before
 * looking up the tapped notification in it, since the lookup would otherwise find nothing. Send
 * and the cancel methods change the plugin's schedule and the list in memory; the list reaches the
 * store only through SerializeAndSave, which the pause, focus-loss and quit callbacks run.
 */
#include "framework/notifications/KVNotificationSystem.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/app/AndroidUtils.h"
#include "framework/app/KVApp.h"
#include "framework/log/LogManagement.h"
#include "framework/util/IKVJsonStore.h"
#include "framework/util/TextFormat.h"
#include "platform/notifications/ILocalNotificationPlugin.h"
#include "platform/notifications/LinuxNotificationPlugin.h"

namespace KVKit {

namespace {

constexpr const char* SOURCE = "KVNotificationSystem";

// The static is built on first call, so it doesn't depend on initialization order between source
// files. The plugin, store and clock are read from here at each use, while the analytics sink is
// handed over once, when instance() creates the system.
KVNotificationSystem::Dependencies& Configured() {
    static KVNotificationSystem::Dependencies dependencies;
    return dependencies;
}

// Ticks (100 ns) from 1 January of year 1 to the Unix epoch.
constexpr std::int64_t EPOCH_TICKS = 621355968000000000LL;

// The tick count of the local wall-clock time at `instant`.
std::int64_t LocalTicks(std::chrono::system_clock::time_point instant) {
    // The offset is looked up for this instant, not for today, so a fire time beyond a
    // daylight-saving change gets the offset valid then.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(instant.time_since_epoch());
    // Nanoseconds / 100 gives ticks, and tm_gmtoff is in seconds east of UTC, at 10,000,000 ticks
    // each. At the Unix epoch in a zone one hour ahead, this yields 621355968000000000 + 0 +
    // 36000000000.
    return EPOCH_TICKS + sinceEpoch.count() / 100 + static_cast<std::int64_t>(local.tm_gmtoff) * 10'000'000LL;
}

// A missing key takes the default given here, but a value of the wrong type, or an item that isn't
// an object, makes value() throw. The exception leaves the function, so one such item discards the
// whole list; StartUp catches it.
std::vector<KVLocalNotification> ParseList(const nlohmann::json& json) {
    std::vector<KVLocalNotification> list;
    for (const auto& item : json) {
        KVLocalNotification record;
        record.id = item.value("id", 0);
        record.type = item.value("type", std::string());
        record.title = item.value("title", std::string());
        record.message = item.value("message", std::string());
        record.secondsToTrigger = item.value("secondsToTrigger", std::int64_t{0});
        record.fireDate = item.value("fireDate", 0);
        record.soundName = item.value("soundName", std::string());
        list.push_back(std::move(record));
    }
    return list;
}

}  // namespace

// Replaces the whole set: a member left out of the new dependencies becomes empty rather than
// keeping its earlier value.
void KVNotificationSystem::Configure(Dependencies dependencies) { Configured() = std::move(dependencies); }

// Makes a new plugin on each call and installs nothing; it takes effect once passed to Configure.
std::shared_ptr<Platform::ILocalNotificationPlugin> KVNotificationSystem::PlatformPlugin() {
    return std::make_shared<Platform::LinuxNotificationPlugin>();
}

bool KVNotificationSystem::HasInstance() { return instance_ != nullptr; }

KVNotificationSystem& KVNotificationSystem::instance() {
    if (instance_) return *instance_;
    auto* object = Engine::GameObject::Create(OBJECT_NAME);
    KVApp::InstanceManager().DontDestroyOnLoad(object);
    auto* system = object->AddComponent<KVNotificationSystem>();
    // Set before StartUp, so a call to instance() made during start-up gets this object instead of
    // creating a second one.
    instance_ = system;
    try {
        system->notificationAnalytics = std::make_shared<NotificationAnalytics>(Configured().analytics);
    } catch (...) {
        // NotificationAnalytics throws without a sink. Clearing the pointer and destroying the
        // object lets a later call, after a proper Configure, start afresh.
        instance_ = nullptr;
        Engine::Destroy(object);
        throw;
    }
    system->StartUp();
    return *system;
}

void KVNotificationSystem::StartUp() {
    // Stays empty until a list is obtained, which separates "nothing saved yet" (an empty list, no
    // error) from no store or unusable content (error logged, then an empty list).
    std::optional<std::vector<KVLocalNotification>> loaded;
    if (const auto& store = Configured().store) {
        const auto json = store->LoadJson(SAVED_NOTIFICATIONS_KEY);
        if (!json) {
            loaded.emplace();
        } else if (!Engine::RefusedJsonNesting(*json)) {
            // With exceptions turned off, malformed text gives a discarded value, which fails the
            // is_array test below.
            const auto parsed = nlohmann::json::parse(*json, nullptr, false);
            if (parsed.is_array()) {
                try {
                    loaded = ParseList(parsed);
                } catch (const nlohmann::json::exception&) {}
            }
        }
    }
    if (!loaded) LogManagement::LogError(SOURCE, NO_SAVED_NOTIFICATIONS_ERROR);
    savedNotifications = loaded ? std::move(*loaded) : std::vector<KVLocalNotification>{};

    InitializeAndroidDefaultChannel();
    ClearAndroidGroupNotifications();
    launchedNotificationId = GetLaunchedNotificationId();
    if (launchedNotificationId == -1) return;
    if (auto record = GetNotification(launchedNotificationId)) {
        // The record's full ToString text goes out as the event's notification id, so a change to
        // that format also changes the analytics data.
        notificationAnalytics->LogNotificationClicked(true, record->ToString(), record->type);
    } else {
        LogManagement::LogInfo(SOURCE, TextFormat::Format(NOTIFICATION_NOT_FOUND, launchedNotificationId));
    }
}

bool KVNotificationSystem::isNotificationAllowed() const {
    const std::string fallback = Configured().allowedByDefault ? "true" : "false";
    // Stored as text: only exactly "true" counts as allowed, and the platform default applies when
    // the key is absent.
    return Engine::PlayerPrefs::GetString(IS_NOTIFICATION_ALLOWED_KEY, fallback) == "true";
}

void KVNotificationSystem::isNotificationAllowed(bool allowed) {
    Engine::PlayerPrefs::SetString(IS_NOTIFICATION_ALLOWED_KEY, allowed ? "true" : "false");
}

void KVNotificationSystem::EnableNotifications() {
    isNotificationAllowed(true);
    // Reports the setting as read back from the preferences, not the value just passed in.
    notificationAnalytics->LogChangeLocalNotification(isNotificationAllowed());
}

void KVNotificationSystem::DisableNotifications() {
    isNotificationAllowed(false);
    notificationAnalytics->LogChangeLocalNotification(isNotificationAllowed());
}

void KVNotificationSystem::RequestNotificationPermission() {}

void KVNotificationSystem::Send(KVLocalNotification notification) {
    if (!isNotificationAllowed()) return;
    const auto now = Configured().now ? Configured().now() : std::chrono::system_clock::now();
    const auto fire = now + std::chrono::seconds(notification.secondsToTrigger);
    // Keeps the low 32 bits and reinterprets them as signed: low bits 0x80000000 become
    // -2147483648. The result can't be turned back into a date.
    notification.fireDate = static_cast<std::int32_t>(static_cast<std::uint32_t>(LocalTicks(fire) & 0xFFFFFFFFLL));
    if (const auto& plugin = Configured().plugin) {
        Platform::ILocalNotificationPlugin::ScheduleRequest request;
        request.id = notification.id;
        // The plugin takes milliseconds: 60 seconds become 60000.
        request.delayMs = notification.secondsToTrigger * 1000;
        request.title = notification.title;
        request.message = notification.message;
        request.ticker = notification.message;
        request.sound = request.vibrate = request.lights = 1;
        request.bigIcon = "";
        request.smallIcon = SMALL_ICON;
        request.color = 0;
        request.bundleIdentifier = Engine::Application::Identifier();
        plugin->Schedule(request);
    }
    // Moved only after the request has copied its texts. The record is listed even without a
    // plugin, and an id already in the list is not replaced, so GetNotification keeps returning
    // the earlier one.
    savedNotifications.push_back(std::move(notification));
}

void KVNotificationSystem::CancelNotification(const KVLocalNotification& notification) {
    if (const auto& plugin = Configured().plugin) plugin->Cancel(notification.id);
    // That very record: the one the caller holds from the list, else an equal one.
    for (auto it = savedNotifications.begin(); it != savedNotifications.end(); ++it) {
        if (&*it == &notification || *it == notification) {
            // Erasing invalidates the iterator, and the caller's reference too if it points into
            // the list, so the loop must end here and the plugin call must come first.
            savedNotifications.erase(it);
            return;
        }
    }
}

void KVNotificationSystem::CleanNotifications() {
    if (const auto& plugin = Configured().plugin) {
        // The ids come from the list, so this must run before it is cleared.
        for (const auto& record : savedNotifications) plugin->Cancel(record.id);
        plugin->ClearGroup();
    }
    savedNotifications.clear();
}

std::optional<KVLocalNotification> KVNotificationSystem::GetNotification(std::int32_t notificationId) const {
    for (const auto& record : savedNotifications)
        if (record.id == notificationId) return record;
    return std::nullopt;
}

void KVNotificationSystem::ClearAndroidGroupNotifications() {
    if (const auto& plugin = Configured().plugin) plugin->ClearGroup();
}

void KVNotificationSystem::InitializeAndroidDefaultChannel() {
    const auto& plugin = Configured().plugin;
    if (!plugin) return;
    AndroidUtils::JavaObject context;
    try {
        context = AndroidUtils::GetApplicationContext();
    } catch (const std::exception&) {
        // No application context on this platform; the plugin is told so by an empty one.
    }
    plugin->CreateDefaultChannel(context);
}

std::int32_t KVNotificationSystem::GetLaunchedNotificationId() {
    const auto& plugin = Configured().plugin;
    return plugin ? plugin->GetClickedNotificationId() : -1;
}

void KVNotificationSystem::SerializeAndSave() {
    const auto& store = Configured().store;
    if (!store) return;
    nlohmann::json list = nlohmann::json::array();
    // Goes through ToJson so that the stored fields have one definition. An empty list is saved as
    // "[]", which StartUp loads without an error.
    for (const auto& record : savedNotifications) list.push_back(nlohmann::json::parse(record.ToJson()));
    store->SaveJson(SAVED_NOTIFICATIONS_KEY, list.dump());
}

void KVNotificationSystem::OnApplicationPause(bool paused) {
    if (paused) SerializeAndSave();
}

void KVNotificationSystem::OnApplicationFocus(bool focused) {
    if (!focused) SerializeAndSave();
}

void KVNotificationSystem::OnApplicationQuit() {
    // Clears the plugin's group but leaves the list intact, so the save that follows still holds
    // its records.
    ClearAndroidGroupNotifications();
    SerializeAndSave();
}

void KVNotificationSystem::OnDestroy() {
    // The check keeps the destruction of another instance from clearing the pointer to the current
    // one.
    if (instance_ == this) instance_ = nullptr;
}

void KVNotificationSystem::ResetForTesting() {
    instance_ = nullptr;
    Configured() = {};
}

}  // namespace KVKit

/*
 * Starts the engagement SDK from a scene object and ties the game's event listeners to it. Awake
 * reads the key and app id, starts the SDK and then hands the client to the registration callback;
 * StartEventsListeners later builds listeners from the stored factories. The SDK, the callback and
 * the factories live in static slots shared by all clients, so they have to be set before the step
 * that reads them.
 */
#include "analytics/senders/SwrveClient.h"

#include <charconv>

#include "analytics/senders/SenderKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "framework/app/BuildConfig.h"
#include "framework/log/LogManagement.h"
#include "platform/analytics/LinuxAnalyticsSdks.h"

namespace Quintara::Analytics {
namespace {

std::shared_ptr<Platform::IEngagementSdk>& SdkSlot() {
    static std::shared_ptr<Platform::IEngagementSdk> sdk;
    return sdk;
}

// The app id as a positive number; nothing for any other text.
std::optional<int> AppId(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12x" parses as 12 but stops at the x and is refused, as
    // are "-4", "0" and a number too large for int.
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

}  // namespace

std::shared_ptr<Platform::IEngagementSdk> SwrveClient::Sdk() {
    if (!SdkSlot()) SdkSlot() = std::make_shared<Platform::LinuxEngagementSdk>();
    return SdkSlot();
}
// A client that has already started keeps the SDK it took in Awake; a replacement reaches clients
// that wake later.
void SwrveClient::UseSdk(std::shared_ptr<Platform::IEngagementSdk> sdk) { SdkSlot() = std::move(sdk); }

SwrveClient::Registration& SwrveClient::RegistrationSlot() {
    static Registration registration;
    return registration;
}
std::vector<SwrveClient::ListenerFactory>& SwrveClient::Factories() {
    static std::vector<ListenerFactory> factories;
    return factories;
}
void SwrveClient::SetRegistration(Registration registration) { RegistrationSlot() = std::move(registration); }
void SwrveClient::AddListenerFactory(ListenerFactory factory) {
    // Null factories are dropped here because StartEventsListeners calls each entry unchecked.
    if (factory) Factories().push_back(std::move(factory));
}
void SwrveClient::ResetForTesting() {
    SdkSlot().reset();
    RegistrationSlot() = nullptr;
    Factories().clear();
}

void SwrveClient::Awake() {
    KVKit::LogManagement::LogInfo(ANALYTICS_NAME, "Setting up the engagement client.");
    const auto* config = SenderKeys::Config();
    const std::string key = config ? config->SwrveAppKey() : std::string();
    const auto appId = config ? AppId(config->SwrveAppId()) : std::nullopt;
    if (key.empty() || !appId) {
        // When both values are missing, the key is the one reported.
        SenderKeys::WarnOff(warned_, ANALYTICS_NAME,
                            key.empty() ? (config ? config->swrveAppKey : std::string()) : std::string("swrveAppId"));
        return;
    }
    if (!swrveComponent) swrveComponent = Sdk();
    inAppMessageListener_ = std::make_unique<SwrveInAppMessageListener>();
    customButtonListener_ = std::make_unique<SwrveCustomButtonListener>();
    Platform::EngagementConfig sdkConfig;
    sdkConfig.pushNotificationsEnabled = true;
    sdkConfig.conversationsEnabled = true;
    sdkConfig.autoDownloadCampaignsAndResources = true;
    // The configuration takes raw pointers while the client keeps ownership, so both listeners are
    // created before Init.
    sdkConfig.inAppMessageListener = inAppMessageListener_.get();
    sdkConfig.customButtonListener = customButtonListener_.get();
    sdkConfig.androidNotificationIcon = sdkConfig.androidMaterialIcon = sdkConfig.androidLargeIcon =
        "notification_icon";
    sdkConfig.androidAccentColor = "0";
    swrveComponent->SetFlushEventsOnQuit(true);
    swrveComponent->Init(*appId, key, sdkConfig);
    // Runs after Init, so the game is handed a client whose SDK was already told to start.
    if (auto& registration = RegistrationSlot()) registration(*this);
    Engine::DontDestroyOnLoad(gameObject());
    KVKit::LogManagement::LogInfo(ANALYTICS_NAME, "The engagement client is set up.");
}

bool SwrveClient::IsInitialized() { return swrveComponent && swrveComponent->IsInitialized(); }

void SwrveClient::StartEventsListeners() {
    // On a repeated call the assignment destroys the old controller, which deregisters its
    // listeners before the new ones are added.
    eventsController = std::make_unique<SwrveEventsController>();
    for (const auto& factory : Factories()) {
        auto listener = factory();
        if (!listener) continue;
        // Set before Register, which calls OnRegister at once, so the listener can already reach
        // its client there.
        listener->swrveClient = this;
        eventsController->Register(std::move(listener));
    }
}

void SwrveClient::Dispose() {
    if (eventsController) eventsController->Dispose();
    eventsController.reset();
    // The check avoids asking twice for the destruction of the same object.
    if (gameObject() && !gameObject()->IsDestroyRequested()) Engine::Destroy(gameObject());
}

void SwrveClient::OnDestroy() {
    // Covers an object destroyed without Dispose; after Dispose the controller is null and nothing
    // happens here.
    if (eventsController) eventsController->Dispose();
    eventsController.reset();
}

}  // namespace Quintara::Analytics

/*
 * Starts the install-attribution SDK when the component wakes, provided the configuration yields a
 * key. The SDK pointer is shared by all trackers, while the on and warned flags belong to each
 * component.
 */
#include "analytics/senders/AppsFlyerAppTracker.h"

#include "analytics/senders/SenderKeys.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "framework/app/BuildConfig.h"
#include "platform/analytics/LinuxAnalyticsSdks.h"

namespace Quintara::Analytics::AppsFlyerWrapper {

std::shared_ptr<Platform::IInstallAttributionSdk>& AppTracker::Sdk() {
    // Null until UseSdk sets it or the first Awake with a key creates the platform's SDK. A
    // replacement must therefore be set before the object wakes.
    static std::shared_ptr<Platform::IInstallAttributionSdk> sdk;
    return sdk;
}

void AppTracker::UseSdk(std::shared_ptr<Platform::IInstallAttributionSdk> sdk) { Sdk() = std::move(sdk); }

void AppTracker::Awake() {
    const auto* config = SenderKeys::Config();
    const std::string key = config ? config->AppsFlyerKey() : std::string();
    if (key.empty()) {
        SenderKeys::WarnOff(warned_, ANALYTICS_NAME, config ? config->appsFlyerKey : std::string());
        return;
    }
    if (!Sdk()) Sdk() = std::make_shared<Platform::LinuxInstallAttributionSdk>();
    auto& sdk = *Sdk();
    sdk.SetIsDebug(isDebug);
    sdk.SetDevKey(key);
    sdk.SetAppId(Engine::Application::Identifier());
    // Runs after the debug flag, key and application id are set.
    sdk.Init(key, gameObject()->name);
    sdk.GetConversionData("AppTracker");
    on_ = true;
}

}  // namespace Quintara::Analytics::AppsFlyerWrapper

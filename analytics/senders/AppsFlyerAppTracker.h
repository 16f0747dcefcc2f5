#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace Platform {
class IInstallAttributionSdk;
}

namespace Quintara::Analytics::AppsFlyerWrapper {

// The install-attribution starter: a scene component that starts the SDK when its object wakes.
// Its key is the setting the build configuration names; without a key the SDK is not started,
// and one warning says so.
class AppTracker : public Engine::Behaviour {
public:
    static constexpr const char* ANALYTICS_NAME = "AppsFlyer";

    std::string IosAppId;
    std::string GcmNumber;
    bool isDebug = false;
    bool tokenSent = false;

    // The SDK the trackers start (the platform's own unless replaced; null restores it).
    static void UseSdk(std::shared_ptr<Platform::IInstallAttributionSdk> sdk);
    bool IsOn() const { return on_; }

protected:
    void Awake() override;

private:
    static std::shared_ptr<Platform::IInstallAttributionSdk>& Sdk();
    bool on_ = false;
    bool warned_ = false;
};

}  // namespace Quintara::Analytics::AppsFlyerWrapper

/*
 * Starts the product-analytics SDK with the key from the build configuration and forwards the user
 * id once it runs. The constructor only stores the SDK and the post-processors.
 */
#include "analytics/senders/AmplitudeAnalytics.h"

#include "analytics/senders/SenderKeys.h"
#include "framework/app/BuildConfig.h"
#include "platform/analytics/LinuxAnalyticsSdks.h"

namespace Quintara::Analytics {

AmplitudeAnalytics::AmplitudeAnalytics(AmplitudeIapPostProcess iapRequestPostProcessor,
                                       AmplitudeIapPostProcess iapPurchasePostProcessor,
                                       std::shared_ptr<Platform::IProductAnalyticsSdk> sdk)
    : amplitude(sdk ? std::move(sdk) : std::make_shared<Platform::LinuxProductAnalyticsSdk>()),
      iapRequestPostProcess(std::move(iapRequestPostProcessor)),
      iapPurchasePostProcess(std::move(iapPurchasePostProcessor)) {}

void AmplitudeAnalytics::Initialize() {
    // Blocks a second start, but a call that found no key leaves on_ false, so a later call tries
    // again.
    if (on_) return;
    const auto* config = SenderKeys::Config();
    const std::string key = config ? config->AmplitudeAPIKey() : std::string();
    if (key.empty()) {
        // The conditional yields a temporary, which this reference keeps alive until the block
        // ends. Without a configuration the names are default ones, and the Dev name is used.
        const auto& names = config ? config->amplitudeAPIKey : KVKit::AmbientSettings{};
        SenderKeys::WarnOff(warned_, ANALYTICS_NAME, config && config->isRelease ? names.Prod : names.Dev);
        return;
    }
    amplitude->SetTrackSessionEvents(true);
    amplitude->SetLogging(true);
    amplitude->Init(key);
    on_ = true;
}

void AmplitudeAnalytics::SetUserId(const std::string& userId) {
    if (on_) amplitude->SetUserId(userId);
}

}  // namespace Quintara::Analytics

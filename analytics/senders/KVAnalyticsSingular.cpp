/*
 * Sends events and the user id to the attribution service after a start that needs both a key and
 * a secret. Until then on_ is false and the calls return without touching the SDK. Both SendEvent
 * overloads turn their parameters into one map of texts before handing it over.
 */
#include "analytics/senders/KVAnalyticsSingular.h"

#include <map>

#include "analytics/senders/SenderKeys.h"
#include "framework/util/TextFormat.h"
#include "platform/analytics/LinuxAnalyticsSdks.h"

namespace Quintara::Analytics {

KVAnalyticsSingular::KVAnalyticsSingular(std::shared_ptr<Platform::IAttributionSdk> sdk)
    : sdk_(sdk ? std::move(sdk) : std::make_shared<Platform::LinuxAttributionSdk>()) {}

void KVAnalyticsSingular::Initialize() {
    if (on_) return;
    const std::string key = SenderKeys::Setting(API_KEY);
    const std::string secret = SenderKeys::Setting(API_SECRET);
    if (key.empty() || secret.empty()) {
        // Names one setting per warning; when both are missing, it is the key's.
        SenderKeys::WarnOff(warned_, ANALYTICS_NAME, key.empty() ? API_KEY : API_SECRET);
        return;
    }
    CreateSingularSDKObject(key, secret);
}

void KVAnalyticsSingular::CreateSingularSDKObject(const std::string& apiKey, const std::string& apiSecret) {
    sdk_->Start(apiKey, apiSecret);
    on_ = true;
}

void KVAnalyticsSingular::SetUserId(const std::string& userId) {
    if (on_) sdk_->SetCustomUserId(userId);
}

void KVAnalyticsSingular::SendEvent(const std::string& eventType,
                                    const std::vector<KVKit::AnalyticsParameter>& parameters) {
    if (!on_) return;
    // A repeated key does not fail: the later parameter overwrites the earlier one, so "a" given
    // as "x" and then "y" is sent as "y".
    std::map<std::string, std::string> values;
    for (const auto& parameter : parameters) {
        if (const auto* text = parameter.Text())
            values[parameter.parameterKey] = *text;
        else
            values[parameter.parameterKey] = KVKit::TextFormat::Format("{0}", parameter.Number().value_or(0));
    }
    sdk_->Event(eventType, values);
}

// Here the keys are already unique, and std::get is sure to succeed because the variant holds
// either a string or a double.
void KVAnalyticsSingular::SendEvent(const std::string& eventType, const Values& parameters) {
    if (!on_) return;
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : parameters) {
        if (const auto* text = std::get_if<std::string>(&value))
            values[key] = *text;
        else
            values[key] = KVKit::TextFormat::Format("{0}", std::get<double>(value));
    }
    sdk_->Event(eventType, values);
}

}  // namespace Quintara::Analytics

#pragma once
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "analytics/IAnalyticsSystem.h"
#include "framework/analytics/AnalyticsParameter.h"

namespace Platform {
class IAttributionSdk;
}

namespace Quintara::Analytics {

// The sender to the attribution service. Its account key and secret are settings; without either
// the sender stays off, says so once, and the SDK is never started.
class KVAnalyticsSingular : public IAnalyticsSystem {
public:
    static constexpr const char* ANALYTICS_NAME = "Singular";
    // The names of the settings that hold the account's key and secret.
    static constexpr const char* API_KEY = "QUINTARA_SINGULAR_API_KEY";
    static constexpr const char* API_SECRET = "QUINTARA_SINGULAR_API_SECRET";

    // No SDK: the platform's own (on Linux, one that delivers nothing).
    explicit KVAnalyticsSingular(std::shared_ptr<Platform::IAttributionSdk> sdk = nullptr);

    void Initialize() override;
    void SetUserId(const std::string& userId) override;
    // A parameter map as the facade builds it: key to the parameter's text or number.
    using Values = std::map<std::string, std::variant<std::string, double>>;

    // The event with its parameters as texts (numbers in the invariant culture).
    void SendEvent(const std::string& eventType, const std::vector<KVKit::AnalyticsParameter>& parameters);
    void SendEvent(const std::string& eventType, const Values& parameters);

    bool IsOn() const { return on_; }

private:
    void CreateSingularSDKObject(const std::string& apiKey, const std::string& apiSecret);

    std::shared_ptr<Platform::IAttributionSdk> sdk_;
    bool on_ = false;
    bool warned_ = false;
};

}  // namespace Quintara::Analytics

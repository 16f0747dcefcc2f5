#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analytics/IAnalyticsSystem.h"
#include "analytics/senders/StoreIAPReceipt.h"
#include "framework/analytics/AnalyticsParameter.h"

namespace Platform {
class IEngagementSdk;
}

namespace Quintara::Analytics {

// The sender to the engagement service. Names, keys and values go with every "_" turned into
// "."; a restored purchase is not reported. It sends only through an SDK that the engagement
// client started (SwrveClient, which holds the service's key); until then it sends nothing.
class KVAnalyticsSwrve : public IAnalyticsSystem {
public:
    static constexpr const char* ANALYTICS_NAME = "Swrve";
    static constexpr const char* UNDERSCORE = "_";
    static constexpr const char* DOT = ".";

    // No SDK: the engagement client's (SwrveClient::Sdk).
    explicit KVAnalyticsSwrve(std::shared_ptr<Platform::IEngagementSdk> sdk = nullptr);

    void Initialize() override {}
    void SetUserId(const std::string&) override {}
    virtual void IncrementUserProperty(const std::string&, int) {}
    virtual void LogPurchase(const std::string&, float, const std::string&) {}
    virtual void LogPurchase(const StoreProductPurchase& product, const std::string& transactionId,
                             bool productFromRestore);
    virtual void OnApplicationPause(bool) {}
    // Throws std::invalid_argument when two parameters end up with one key.
    virtual void SendEvent(const std::string& eventType, const std::vector<KVKit::AnalyticsParameter>& parameters);
    virtual void SendEvent(const std::string& eventType, const std::map<std::string, std::string>& parameters);
    virtual void SetScreen(const std::string&) {}
    virtual void SetUserProperty(const std::string& propertyName, const std::string& propertyValue);

    // "_" replaced by "." throughout.
    static std::string Dotted(const std::string& text);

private:
    bool Ready() const;
    std::shared_ptr<Platform::IEngagementSdk> sdk_;
};

}  // namespace Quintara::Analytics

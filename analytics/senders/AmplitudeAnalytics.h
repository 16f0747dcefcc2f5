#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analytics/IAnalyticsSystem.h"

namespace Platform {
class IProductAnalyticsSdk;
}

namespace Quintara::Analytics {

enum class PermissionMode { Blacklist = 0, Whitelist = 1 };

// Turns a purchase event's parameters into the ones to send (the shop facade's post-processors
// have this shape: parameter name to its text).
using AmplitudeIapPostProcess = std::function<std::map<std::string, std::string>(std::map<std::string, std::string>)>;

// The sender to the product-analytics service. Its key is a setting: the build configuration
// names it (the release or the development one by the build's release flag). Without a key the
// sender stays off, says so once, and hands nothing to the SDK.
class AmplitudeAnalytics : public IAnalyticsSystem {
public:
    static constexpr const char* ANALYTICS_NAME = "Amplitude";
    // The platform list that addresses the product-analytics service alone.
    static const std::vector<std::string>& PLATFORM() {
        static const std::vector<std::string> platform = {ANALYTICS_NAME};
        return platform;
    }

    // The names of the purchase events' parameters, for the post-processors.
    static constexpr const char* KPRICE = "kprice";
    static constexpr const char* KCURRENCY_CODE = "kcurrency_code";
    static constexpr const char* KV_IAP_ID = "kiap_id";
    static constexpr const char* KV_PRODUCT_ID = "product_id";
    struct IapRequest {
        static constexpr const char* EVENT = "iap_request";
        static constexpr const char* PRODUCT_ID = "product_id";
        static constexpr const char* SOFT_CURRENCY = "softcurrency";
        static constexpr const char* LOCAL_PRICE = "local_price";
        static constexpr const char* LOCAL_CURRENCY = "local_currency";
        static constexpr const char* PURCHASE_ACTIVITY_ID = "purchase_activity_id";
    };
    struct IapPurchase {
        static constexpr const char* EVENT = "iap_purchase";
        static constexpr const char* PRODUCT_ID = "product_id";
        static constexpr const char* SOFT_CURRENCY = "softcurrency";
        static constexpr const char* LOCAL_PRICE = "local_price";
        static constexpr const char* LOCAL_CURRENCY = "local_currency";
        static constexpr const char* PURCHASE_ACTIVITY_ID = "purchase_activity_id";
        static constexpr const char* IAP_ID = "iap_id";
    };

    // No SDK: the platform's own (on Linux, one that delivers nothing).
    AmplitudeAnalytics(AmplitudeIapPostProcess iapRequestPostProcessor,
                       AmplitudeIapPostProcess iapPurchasePostProcessor,
                       std::shared_ptr<Platform::IProductAnalyticsSdk> sdk = nullptr);

    void Initialize() override;
    void SetUserId(const std::string& userId) override;

    // True once the SDK was started with a key.
    bool IsOn() const { return on_; }

    PermissionMode EventPermissionMode = PermissionMode::Whitelist;
    std::set<std::string> EventPermissionEntities;
    PermissionMode UserPropertiesPermissionMode = PermissionMode::Whitelist;
    std::set<std::string> UserPropertiesPermissionEntities;

    const AmplitudeIapPostProcess& IapRequestPostProcess() const { return iapRequestPostProcess; }
    const AmplitudeIapPostProcess& IapPurchasePostProcess() const { return iapPurchasePostProcess; }

private:
    std::shared_ptr<Platform::IProductAnalyticsSdk> amplitude;
    AmplitudeIapPostProcess iapRequestPostProcess;
    AmplitudeIapPostProcess iapPurchasePostProcess;
    bool on_ = false;
    bool warned_ = false;
};

}  // namespace Quintara::Analytics

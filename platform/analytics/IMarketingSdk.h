#pragma once
#include <string>

#include "platform/store/StoreService.h"

namespace Platform {

// How a purchase is told: a product, or a subscription with the normal fee.
enum class MarketingPurchaseKind { Product, Subscription };

// The marketing SDK's incentivized-ad reports and purchase records. Any of them may throw;
// callers carry on.
class IMarketingSdk {
public:
    virtual ~IMarketingSdk() = default;
    // Starts the SDK, once, at start-up; it may throw.
    virtual void Start() {}
    virtual void IncentivizedAdRequested(const std::string& adPartner) = 0;
    virtual void IncentivizedAdBegan(const std::string& adPartner) = 0;
    virtual void IncentivizedAdFinished(const std::string& adPartner) = 0;
    // A successful store purchase, with the details it reads from the bought product's store record.
    virtual void RecordPurchase(const StoreProduct& record, MarketingPurchaseKind kind) = 0;
};

}  // namespace Platform

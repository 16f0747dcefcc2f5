#pragma once
#include <string>

#include "platform/analytics/IMarketingSdk.h"

namespace Quintara::Economy {

class KVProduct;

// Tells the marketing SDK (the one registered in GameServices) about a successful store purchase,
// from the bought product's store record. Without the SDK or a store record it tells nothing;
// a failing SDK is logged and the purchase goes on.
struct MarketingPurchase {
    MarketingPurchase() = delete;
    static void Record(const KVProduct& product,
                       Platform::MarketingPurchaseKind kind = Platform::MarketingPurchaseKind::Product);
    // The shop's product of that name; nothing told when the shop does not know it.
    static void Record(const std::string& productName,
                       Platform::MarketingPurchaseKind kind = Platform::MarketingPurchaseKind::Product);
};

}  // namespace Quintara::Economy

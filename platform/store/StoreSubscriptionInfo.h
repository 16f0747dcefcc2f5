#pragma once
#include <optional>
#include <string>

#include "platform/store/StoreService.h"

namespace Platform {

// What a store's receipt tells of a subscription: each flag true, false or not answered.
struct StoreSubscriptionInfo {
    std::string productId;
    std::optional<bool> isExpired;
    std::optional<bool> isSubscribed;
    std::optional<bool> isCancelled;
    std::optional<bool> isFreeTrial;
    std::string purchaseDate;  // "yyyy/MM/dd"
    std::string transactionId;
};

// Reads a subscription's information from its store record (its receipt). The Linux store keeps
// no receipts of subscriptions, so there it answers nothing.
std::optional<StoreSubscriptionInfo> ReadSubscriptionInfo(const StoreProduct& product);

}  // namespace Platform

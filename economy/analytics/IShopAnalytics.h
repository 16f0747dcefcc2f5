/*
 * Separates the shop code from the way its reports are delivered: callers such as CreditManager
 * hold this interface and an implementation decides what to send.
 */
#pragma once
#include <optional>
#include <string>

namespace Quintara::Economy {

// What the shop library reports about purchases and credit changes.
class IShopAnalytics {
public:
    virtual ~IShopAnalytics() = default;
    // The restore flag is what this report carries beyond LogIapRequest.
    virtual void LogIapPurchase(const std::optional<std::string>& productId,
                                const std::optional<std::string>& currencyCode, const std::optional<std::string>& iapId,
                                double price, bool restore) = 0;
    virtual void LogIapRequest(const std::optional<std::string>& productId,
                               const std::optional<std::string>& currencyCode, const std::optional<std::string>& iapId,
                               double price) = 0;
    virtual void LogNoCurrency(const std::optional<std::string>& transactionId,
                               const std::optional<std::string>& transactionCredit, double creditCurrent,
                               double creditDelta, const std::optional<std::string>& transactionSource) = 0;
    // CreditManager passes the balance from before the change and a signed delta: spending 30 out
    // of 50 is reported as creditCurrent 50 and creditDelta -30.
    virtual void LogVirtualTransaction(const std::optional<std::string>& transactionId,
                                       const std::optional<std::string>& transactionCredit, double creditCurrent,
                                       double creditDelta, const std::optional<std::string>& transactionSource) = 0;
};

}  // namespace Quintara::Economy

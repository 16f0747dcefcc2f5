/*
 * Declares the analytics implementation of the shop's reports together with the event and
 * parameter names it sends. A report enters through an IShopAnalytics method, is paired with the
 * names below and goes straight to the shared sink. The names are public, so other code can refer
 * to them without repeating the text.
 */
#pragma once
#include <memory>

#include "economy/analytics/IShopAnalytics.h"
#include "framework/analytics/IAnalytics.h"

namespace Quintara::Economy {

// Formats the shop library's reports as analytics events on a sink.
class ShopAnalytics : public IShopAnalytics {
public:
    // The four event names are sent as written here, and the tests compare several of them with
    // literal text, so a changed value also changes what the sink receives.
    static constexpr const char* IAP_REQUEST = "kv_iap_request";
    static constexpr const char* IAP_PURCHASE = "kv_iap_purchase";
    static constexpr const char* NO_CURRENCY = "kv_no_currency";
    static constexpr const char* VIRTUAL_TRANSACTION = "kv_virtual_transaction";
    static constexpr const char* PRODUCT_ID = "product_id";
    // The leading k in this and the next three values is part of the name that is sent; product_id
    // has none.
    static constexpr const char* CURRENCY_CODE = "kcurrency_code";
    static constexpr const char* IAP_ID = "kiap_id";
    static constexpr const char* PRICE = "kprice";
    static constexpr const char* PURCHASE_RESTORE = "kpurchase_restore";
    static constexpr const char* TRANSACTION_ID = "transaction_id";
    static constexpr const char* TRANSACTION_CREDIT = "transaction_credit";
    static constexpr const char* CREDIT_CURRENT = "credit_current";
    static constexpr const char* CREDIT_DELTA = "credit_delta";
    static constexpr const char* TRANSACTION_SOURCE = "transaction_source";
    // These names are used by LogNoCurrency alone and mirror the five transaction names above, one
    // for one.
    static constexpr const char* FAIL_TRANSACTION_ID = "fail_transaction_id";
    static constexpr const char* FAIL_TRANSACTION_CREDIT = "fail_transaction_credit";
    static constexpr const char* FAIL_CREDIT_CURRENT = "fail_credit_current";
    static constexpr const char* FAIL_CREDIT_DELTA = "fail_credit_delta";
    static constexpr const char* FAIL_TRANSACTION_SOURCE = "fail_transaction_source";

    // A missing sink is refused (ArgumentNullException "analytics").
    explicit ShopAnalytics(std::shared_ptr<KVKit::IAnalytics> sink);

    // An absent productId, currencyCode or iapId does not drop its parameter: the event keeps its
    // full length and the tests expect the text "null" in that place.
    void LogIapPurchase(const std::optional<std::string>& productId, const std::optional<std::string>& currencyCode,
                        const std::optional<std::string>& iapId, double price, bool restore) override;
    void LogIapRequest(const std::optional<std::string>& productId, const std::optional<std::string>& currencyCode,
                       const std::optional<std::string>& iapId, double price) override;
    void LogNoCurrency(const std::optional<std::string>& transactionId,
                       const std::optional<std::string>& transactionCredit, double creditCurrent, double creditDelta,
                       const std::optional<std::string>& transactionSource) override;
    void LogVirtualTransaction(const std::optional<std::string>& transactionId,
                               const std::optional<std::string>& transactionCredit, double creditCurrent,
                               double creditDelta, const std::optional<std::string>& transactionSource) override;

private:
    // Shared with whoever created the sink and not null once the constructor has returned, which
    // is why the report methods use it without a check.
    std::shared_ptr<KVKit::IAnalytics> analytics_;
};

}  // namespace Quintara::Economy

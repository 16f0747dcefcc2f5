/*
 * Turns each shop report into a single SendEvent call on the sink given at construction. Nothing
 * is stored between calls, so reports are independent and reach the sink in the order they are
 * made. The order inside each braced list is the order the sink receives, and the tests index
 * parameters by position. Prices leave as text, credit amounts as doubles and the restore flag as
 * a bool.
 */
#include "economy/analytics/ShopAnalytics.h"

#include <charconv>
#include <utility>

#include "framework/errors/ArgumentNullException.h"

namespace Quintara::Economy {

using KVKit::AnalyticsParameter;

namespace {
// The price as invariant decimal text, whatever the process locale.
std::string PriceText(double price) {
    char buffer[64];
    // Without a format argument to_chars writes the shortest text that reads back as the same
    // double, so 1.5 gives "1.5" and 1200 gives "1200". That form fits easily in 64 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, price);
    // to_chars writes no terminating zero, so the end of the text has to come from result.ptr.
    return std::string(buffer, result.ptr);
}
}  // namespace

ShopAnalytics::ShopAnalytics(std::shared_ptr<KVKit::IAnalytics> sink) : analytics_(std::move(sink)) {
    // Tests the member because the sink parameter has already been moved from and is null by now.
    if (!analytics_) throw KVKit::ArgumentNullException("analytics");
}

void ShopAnalytics::LogIapRequest(const std::optional<std::string>& productId,
                                  const std::optional<std::string>& currencyCode,
                                  const std::optional<std::string>& iapId, double price) {
    analytics_->SendEvent(IAP_REQUEST,
                          {AnalyticsParameter(PRODUCT_ID, productId), AnalyticsParameter(CURRENCY_CODE, currencyCode),
                           AnalyticsParameter(IAP_ID, iapId), AnalyticsParameter(PRICE, PriceText(price))});
}

void ShopAnalytics::LogIapPurchase(const std::optional<std::string>& productId,
                                   const std::optional<std::string>& currencyCode,
                                   const std::optional<std::string>& iapId, double price, bool restore) {
    // Keeps the first four parameters in the same order as the request event and puts the restore
    // flag last, at index 4.
    analytics_->SendEvent(IAP_PURCHASE,
                          {AnalyticsParameter(PRODUCT_ID, productId), AnalyticsParameter(CURRENCY_CODE, currencyCode),
                           AnalyticsParameter(IAP_ID, iapId), AnalyticsParameter(PRICE, PriceText(price)),
                           AnalyticsParameter(PURCHASE_RESTORE, restore)});
}

void ShopAnalytics::LogNoCurrency(const std::optional<std::string>& transactionId,
                                  const std::optional<std::string>& transactionCredit, double creditCurrent,
                                  double creditDelta, const std::optional<std::string>& transactionSource) {
    // Carries the same five values as a virtual transaction, but under the FAIL_ names, so the two
    // events share no parameter name.
    analytics_->SendEvent(NO_CURRENCY, {AnalyticsParameter(FAIL_TRANSACTION_ID, transactionId),
                                        AnalyticsParameter(FAIL_TRANSACTION_CREDIT, transactionCredit),
                                        AnalyticsParameter(FAIL_CREDIT_CURRENT, creditCurrent),
                                        AnalyticsParameter(FAIL_CREDIT_DELTA, creditDelta),
                                        AnalyticsParameter(FAIL_TRANSACTION_SOURCE, transactionSource)});
}

void ShopAnalytics::LogVirtualTransaction(const std::optional<std::string>& transactionId,
                                          const std::optional<std::string>& transactionCredit, double creditCurrent,
                                          double creditDelta, const std::optional<std::string>& transactionSource) {
    analytics_->SendEvent(
        VIRTUAL_TRANSACTION,
        {AnalyticsParameter(TRANSACTION_ID, transactionId), AnalyticsParameter(TRANSACTION_CREDIT, transactionCredit),
         AnalyticsParameter(CREDIT_CURRENT, creditCurrent), AnalyticsParameter(CREDIT_DELTA, creditDelta),
         AnalyticsParameter(TRANSACTION_SOURCE, transactionSource)});
}

}  // namespace Quintara::Economy

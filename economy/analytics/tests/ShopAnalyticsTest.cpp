/*
 * Checks the exact events that ShopAnalytics produces by giving it a sink that records them. The
 * four reports are made in one go, and the recorded list is then compared by position, which
 * covers event order, parameter order and value formatting together.
 */
#include "economy/analytics/ShopAnalytics.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "framework/errors/ArgumentNullException.h"

namespace Quintara::Economy {
namespace {

using KVKit::AnalyticsParameter;

// Stands in for the real sink and keeps the events in arrival order for the test to read.
class RecordingSink : public KVKit::IAnalytics {
public:
    void SendEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) override {
        // Both arguments are references that may end with the call, so copies are stored.
        events.push_back({eventName, parameters});
    }
    std::vector<std::pair<std::string, std::vector<AnalyticsParameter>>> events;
};

TEST(ShopAnalyticsTest, EachReportIsOneEventWithItsParametersInOrder) {
    EXPECT_THROW(ShopAnalytics(nullptr), KVKit::ArgumentNullException);
    // The test keeps its own share of the sink so it can read the events while ShopAnalytics holds
    // the other.
    auto sink = std::make_shared<RecordingSink>();
    ShopAnalytics analytics(sink);
    analytics.LogVirtualTransaction("t1", "kCreditSoftCurrency", 50, -30, std::nullopt);
    analytics.LogNoCurrency("t2", "kCreditSoftCurrency", 10, 25, "kProductSCPack1");
    analytics.LogIapRequest("kProductRemoveAds", "EUR", "iap", 1.5);
    analytics.LogIapPurchase("kProductRemoveAds", std::nullopt, "iap", 1200, true);
    // An ASSERT rather than an EXPECT, because the indexing below would run past the end if an
    // event were missing.
    ASSERT_EQ(sink->events.size(), 4u);
    EXPECT_EQ(sink->events[0].first, "kv_virtual_transaction");
    // The integers 50 and -30 became doubles at the call, so doubles are expected here, and the
    // absent source arrives as the text "null".
    EXPECT_EQ(sink->events[0].second, (std::vector<AnalyticsParameter>{{"transaction_id", "t1"},
                                                                       {"transaction_credit", "kCreditSoftCurrency"},
                                                                       {"credit_current", 50.0},
                                                                       {"credit_delta", -30.0},
                                                                       {"transaction_source", "null"}}));
    EXPECT_EQ(sink->events[1].first, "kv_no_currency");
    EXPECT_EQ(sink->events[1].second[0], AnalyticsParameter("fail_transaction_id", "t2"));
    EXPECT_EQ(sink->events[1].second[4], AnalyticsParameter("fail_transaction_source", "kProductSCPack1"));
    EXPECT_EQ(sink->events[2].first, "kv_iap_request");
    EXPECT_EQ(sink->events[2].second[3], AnalyticsParameter("kprice", "1.5"));
    EXPECT_EQ(sink->events[3].second[1], AnalyticsParameter("kcurrency_code", "null"));
    // A whole price has no decimal point or trailing zeros in its text.
    EXPECT_EQ(sink->events[3].second[3], AnalyticsParameter("kprice", "1200"));
    EXPECT_EQ(sink->events[3].second[4], AnalyticsParameter("kpurchase_restore", true));
}

}  // namespace
}  // namespace Quintara::Economy

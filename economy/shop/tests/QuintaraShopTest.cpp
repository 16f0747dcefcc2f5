/*
 * Runs purchases through QuintaraShop against a real ShopManager and StoreIAPManager, with a
 * scripted store and hand-driven timers beneath them. A test starts a purchase, then decides how
 * the store reacts by cancelling, delivering, replaying or letting the timers run out. It then
 * checks the balance, the remembered requests, the analytics parameters or the answer the buyer
 * got.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "economy/KVShop.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/store/ShopManager.h"
#include "economy/store/StoreIAPManager.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"
#include "platform/testsupport/ScriptedStoreService.h"

namespace Quintara::Economy {
namespace {

// A started shop over the scripted store selling one pack.
class QuintaraShopAnalyticsTest : public ::testing::Test {
protected:
    // The product is added to the store before anything is initialised, and the purchase manager
    // starts before the shop built on it. Both are handed to KVShop because QuintaraShop takes its
    // shop from there.
    void SetUp() override {
        credit.Install();
        store->Add("kProductSCPack1", Platform::StoreProductType::Consumable);
        iap = std::make_shared<StoreIAPManager>(analytics, store, KVKit::StoreName::Google, timers);
        KVProductConfig config;
        KVProductConfigEntry pack;
        pack.Name = "kProductSCPack1";
        pack.isIap = true;
        pack.storeInfo.DefaultStoreID = "sc1";
        config.products = {pack};
        // The lambda captures config by value, as it can be called after SetUp's local is gone.
        shop = std::make_shared<ShopManager>(iap, credit.store, serializer, KVKit::StoreName::Google,
                                             [config] { return std::vector<KVProductConfig>{config}; });
        KVShop::SetIAPForTesting(iap);
        KVShop::SetShopForTesting(shop);
        iap->Initialize();
        shop->Initialize();
    }
    // Members are destroyed in reverse order, so the credit, serializer and timers declared here
    // outlast the fixture's own pointers to the shop and purchase manager that were built with
    // them.
    Testing::SoftCurrencyTestCredit credit;
    Testing::MemoryObjectSerializer serializer;
    Testing::ManualTimerFactory timers;
    std::shared_ptr<Testing::RecordingShopAnalytics> analytics = std::make_shared<Testing::RecordingShopAnalytics>();
    std::shared_ptr<Platform::Testing::ScriptedStoreService> store =
        std::make_shared<Platform::Testing::ScriptedStoreService>();
    std::shared_ptr<StoreIAPManager> iap;
    std::shared_ptr<ShopManager> shop;
};

TEST_F(QuintaraShopAnalyticsTest, ThePostProcessorsTieTheRequestAndPurchaseEventsOfOnePurchaseTogether) {
    const auto pack = shop->GetProduct("kProductSCPack1");
    QuintaraShop::BuyWithIAP(*pack, nullptr);
    // Ends the first purchase; one started while another is running would be refused.
    store->Cancel("kProductSCPack1");
    QuintaraShop::BuySoftCurrencyPackWithIAP(*pack, 500, nullptr);
    ASSERT_EQ(QuintaraShop::IapRequests().size(), 2u);
    const std::string second = QuintaraShop::IapRequests()[1].Guid;
    EXPECT_EQ(second.size(), 36u);
    EXPECT_EQ(second[8], '-');

    const auto request = QuintaraShop::AmplitudeIapRequestPostProcess({{"product_id", "kProductSCPack1"}});
    EXPECT_EQ(request.at("purchase_activity_id"), second) << "the last request of the product";
    EXPECT_EQ(request.at("softcurrency"), "500");
    EXPECT_EQ(QuintaraShop::IapRequests().size(), 2u) << "the request event keeps it";

    // The delivery marks the request as granted. Without it the purchase event below would keep
    // the unpaid 500 request and the list would still hold two.
    store->Deliver("kProductSCPack1");
    EXPECT_EQ(credit.Balance, 500);
    const auto purchase = QuintaraShop::AmplitudeIapPurchasePostProcess({{"product_id", "kProductSCPack1"}});
    EXPECT_EQ(purchase.at("purchase_activity_id"), second);
    ASSERT_EQ(QuintaraShop::IapRequests().size(), 1u) << "the purchase event ends it";
    // With the second request gone, the lookup falls back to the cancelled first one, because
    // LastRequestFor does not skip closed requests.
    const auto first = QuintaraShop::AmplitudeIapRequestPostProcess({{"product_id", "kProductSCPack1"}});
    EXPECT_EQ(first.at("purchase_activity_id"), QuintaraShop::IapRequests()[0].Guid);
    EXPECT_EQ(first.count("softcurrency"), 0u) << "a request of 0 coins adds none";

    // Neither an event without a product id nor one for an unknown product may gain any
    // parameters.
    for (const auto& params : {QuintaraShop::EventParams{}, QuintaraShop::EventParams{{"product_id", "other"}}})
        EXPECT_EQ(QuintaraShop::AmplitudeIapRequestPostProcess(params), params);
}

// A purchase event's "valid" folds into the lifetime flag "every purchase so far was valid", sent
// as a user property: it stays 1 while every purchase is valid and 0 for good after one is not.
TEST_F(QuintaraShopAnalyticsTest, APurchaseEventsValidityFoldsIntoTheOnlyValidPurchasesFlag) {
    // An empty in-memory store makes the lifetime flag start without a saved value.
    Persistence::KVPlayerPrefs::SetInstance(std::make_shared<Persistence::Testing::MemoryPlayerPrefs>());
    auto recorder = std::make_shared<Analytics::AnalyticsRecorder>();
    Analytics::KVAnalytics::Instance().SetRecorder(recorder);
    const auto pack = shop->GetProduct("kProductSCPack1");
    struct Case {
        const char* valid;  // null: the event carries none
        const char* flag;   // the property sent; null: none
    };
    // The cases share one saved flag, so their order matters: the "0" in the fourth is what makes
    // the valid fifth purchase still send "0".
    for (const auto& c : std::vector<Case>{{"1", "1"}, {nullptr, nullptr}, {"true", "1"}, {"0", "0"}, {"1", "0"}}) {
        SCOPED_TRACE(c.valid ? c.valid : "no valid");
        QuintaraShop::BuyWithIAP(*pack, nullptr);
        store->Deliver("kProductSCPack1");
        // Drops what the purchase itself recorded, so that only properties sent by the
        // post-processor are counted.
        recorder->Clear();
        QuintaraShop::EventParams event{{"product_id", "kProductSCPack1"}};
        if (c.valid) event["valid"] = c.valid;
        QuintaraShop::AmplitudeIapPurchasePostProcess(event);
        std::vector<std::string> sent;
        for (const auto& r : recorder->OfKind(Analytics::AnalyticsRecorder::Kind::UserProperty))
            if (r.name == "only_valid_iap_lifetime") sent.push_back(r.value);
        EXPECT_EQ(sent, c.flag ? std::vector<std::string>{c.flag} : std::vector<std::string>{});
    }
    // The recorder and preferences are global, so they are taken out again for the tests that
    // follow.
    Analytics::KVAnalytics::Instance().SetRecorder(nullptr);
    Persistence::KVPlayerPrefs::SetInstance(nullptr);
}

// The same shop, for what the purchases' answers carry.
class QuintaraShopAnswerTest : public QuintaraShopAnalyticsTest {
protected:
    std::vector<QuintaraShop::PurchaseResult> answers;
    // Captures this, so the callback must not be called after the fixture is gone.
    QuintaraShop::PurchaseCallback keep = [this](const QuintaraShop::PurchaseResult& r) { answers.push_back(r); };
};

TEST_F(QuintaraShopAnswerTest, AnAnswerCarriesWhatItsOwnDeliveryPaidNeverWhatALateDeliveryPaidBefore) {
    const auto pack = shop->GetProduct("kProductSCPack1");
    QuintaraShop::BuySoftCurrencyPackWithIAP(*pack, 500, keep);
    timers.Elapse();                    // the purchase lock runs out: the buyer is told it failed
    // The timeout left the request answered but open, so OpenPackRequest still finds it and pays
    // 500. AwaitingAnswer finds nobody waiting, so no AnswerGrant is set.
    store->Deliver("kProductSCPack1");  // the late answer pays the pack, answering nobody
    EXPECT_EQ(credit.Balance, 500);

    // The store answers the next purchase by replaying that receipt: nothing new is paid.
    QuintaraShop::BuyWithIAP(*pack, keep);
    store->Replay("kProductSCPack1");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[0].Succeeded);
    EXPECT_TRUE(answers[1].Succeeded);
    // The second purchase has its own request, whose AnswerGrant is still 0; the 500 belonged to
    // the first.
    EXPECT_EQ(answers[1].SoftCurrencyGranted, 0) << "the late delivery's 500 are not thanked for again";
    EXPECT_EQ(credit.Balance, 500);

    // The 500 request is already granted and the one after it asks for 0 coins, so the delivery
    // skips both and pays this one: 500 + 300 = 800.
    QuintaraShop::BuySoftCurrencyPackWithIAP(*pack, 300, keep);
    store->Deliver("kProductSCPack1");
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2].SoftCurrencyGranted, 300);
    EXPECT_EQ(credit.Balance, 800);
}

}  // namespace
}  // namespace Quintara::Economy

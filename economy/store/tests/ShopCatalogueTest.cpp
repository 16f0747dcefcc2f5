/*
 * Tests the shop's building blocks first, each over a table of cases or a few JSON texts: merged
 * credits, the restore rule, price display and the remote configuration record. The fixture then
 * wires a ShopManager and a StoreIAPManager to a scripted store, manual timers and an in-memory
 * serializer, so that loading the catalogue, buying and delivering run without a platform store. A
 * fixture test prepares its configurations and any saved data, calls Make, and then initializes
 * the shop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/KVShop.h"
#include "economy/shop/KVProductExtension.h"
#include "economy/shop/ShopRemoteConfig.h"
#include "economy/softcurrency/CreditsNames.h"
#include "economy/store/ProductNonConsumable.h"
#include "economy/store/RestoredCredits.h"
#include "economy/store/ShopManager.h"
#include "economy/store/ShopUtils.h"
#include "economy/store/StoreIAPManager.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "framework/testsupport/LogFixture.h"
#include "platform/testsupport/ScriptedStoreService.h"

namespace Quintara::Economy {
namespace {

using Map = ICredits::CreditMap;
constexpr const char* Coins = CreditsNames::SoftCurrency;
constexpr const char* NoAds = CreditsNames::NoAds;

TEST(ShopUtilsTest, ACreditInBothMapsGetsTheSumOfItsAmounts) {
    struct Case {
        Map a, b, expected;
    };
    // A shared name, no name in common, then either side empty: 100 and 20 give 120, while a name
    // found in one map keeps its amount.
    const std::vector<Case> cases = {
        {{{Coins, 100}}, {{Coins, 20}}, {{Coins, 120}}},
        {{{Coins, 100}}, {{NoAds, 1}}, {{Coins, 100}, {NoAds, 1}}},
        {{}, {{NoAds, 1}}, {{NoAds, 1}}},
        {{{Coins, 100}}, {}, {{Coins, 100}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ShopUtils::ConcatCredits(c.a, c.b), c.expected);
    Map source{{Coins, 1}};
    ShopUtils::AddCredits(source, nullptr);
    EXPECT_EQ(source, (Map{{Coins, 1}}));
}

// The restore rule: a held balance is never overwritten and soft currency is never given again.
TEST(RestoredCreditsTest, ARestoreGivesBackOnlyCreditsThePlayerDoesNotHoldAndNeverCoins) {
    struct Case {
        const char* what;
        Map held;
        Map product;
        Map givenBack;
    };
    // Holding 3 of a credit that the product gives once must give back nothing, since a restore
    // sets the balance and 1 would replace 3. Coins are left out even at a balance of 0, as they
    // may simply have been spent.
    const std::vector<Case> cases = {
        {"lost credit", {{NoAds, 0}}, {{NoAds, 1}}, {{NoAds, 1}}},
        {"held credit", {{NoAds, 1}}, {{NoAds, 1}}, {}},
        {"held above the amount", {{NoAds, 3}}, {{NoAds, 1}}, {}},
        {"no coins held", {{Coins, 0}}, {{Coins, 500}}, {}},
        {"some coins held", {{Coins, 250}}, {{Coins, 500}}, {}},
        {"only the lost one of two",
         {{NoAds, 0}, {CreditsNames::VipLifetime, 1}},
         {{NoAds, 1}, {CreditsNames::VipLifetime, 1}},
         {{NoAds, 1}}},
        {"an undeclared credit", {}, {{"kCreditNobodyDeclared", 1}}, {}},
    };
    for (const auto& c : cases) {
        // A new credit store for each case, so balances held in one do not reach the next.
        Testing::SoftCurrencyTestCredit credit;
        for (const auto& [name, amount] : c.held) credit.store->SetCredits(name, amount, "held");
        EXPECT_EQ(RestoredCredits::Missing(*credit.store, c.product), c.givenBack) << c.what;
    }
}

TEST(KVProductExtensionTest, AYenPriceIsShownWithTheYenSignAndAnyOtherAsItIs) {
    // The yen character is dropped wherever it stood and one sign is put in front, so the price
    // that has it at both ends still shows a single ¥. The euro price and the empty text pass
    // unchanged.
    for (const auto& [price, shown] : std::vector<std::pair<std::string, std::string>>{
             {"1,200円", "¥1,200"}, {"円1,200円", "¥1,200"}, {"1,99 €", "1,99 €"}, {"", ""}})
        EXPECT_EQ(KVProductExtension::LocalizationPrice(price), shown) << price;
}

TEST(ShopRemoteConfigTest, TheRecordReadsItsFieldsAndRefusesAFieldOfTheWrongKind) {
    const auto config = KVKit::RemoteConfigRecordReader<ShopRemoteConfig>::Read(
        R"({"AvailablePacks":["kProductSCPack1"],"ShopTags":{"BestDealProductId":"kProductSCPack1"},
            "ShopRewardAdRemoteConfig":{"IsActive":true,"CreditName":"kCreditSoftCurrency","CreditAmount":25,
            "SessionRewardLimitAmount":3,"VIPSCCreditsBonus":5}})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->AvailablePacks, std::vector<std::string>{"kProductSCPack1"});
    EXPECT_EQ(config->ShopTags.BestDealProductId, "kProductSCPack1");
    EXPECT_EQ(config->ShopTags.MostPopularProductId, "");
    EXPECT_TRUE(config->ShopRewardAdRemoteConfig.IsActive);
    EXPECT_EQ(config->ShopRewardAdRemoteConfig.CreditAmount, 25);
    EXPECT_EQ(config->ShopRewardAdRemoteConfig.VIPSCCreditsBonus, 5);
    // A number where a list belongs makes the read give no record at all, rather than one with an
    // empty list; text that is not JSON ends the same way.
    EXPECT_FALSE(KVKit::RemoteConfigRecordReader<ShopRemoteConfig>::Read(R"({"AvailablePacks":3})"));
    EXPECT_FALSE(KVKit::RemoteConfigRecordReader<ShopRemoteConfig>::Read("not json"));
}

class ShopCatalogueTest : public LogFixture {
protected:
    static bool Logged(KVKit::LogLevel level, const std::string& part) {
        for (const auto& record : KVKit::LogManagement::Records())
            if (record.Level == level && record.Message.find(part) != std::string::npos) return true;
        return false;
    }
    std::shared_ptr<ShopManager> Make(std::vector<KVProductConfig> configs) {
        credit.Install();  // the products read the player's holdings there
        // Each call replaces iap but reuses the store, serializer and credits, so a second shop in
        // one test sees what the first left there.
        iap = std::make_shared<StoreIAPManager>(analytics, store, KVKit::StoreName::Google, timers);
        // Needed before the shop starts: without the store description built here,
        // InitializeProducts would register nothing.
        iap->Initialize();
        return std::make_shared<ShopManager>(iap, credit.store, serializer, KVKit::StoreName::Google,
                                             [configs] { return configs; });
    }
    Testing::SoftCurrencyTestCredit credit;
    Testing::MemoryObjectSerializer serializer;
    Testing::ManualTimerFactory timers;
    std::shared_ptr<Testing::RecordingShopAnalytics> analytics = std::make_shared<Testing::RecordingShopAnalytics>();
    std::shared_ptr<Platform::Testing::ScriptedStoreService> store =
        std::make_shared<Platform::Testing::ScriptedStoreService>();
    std::shared_ptr<StoreIAPManager> iap;
};

TEST_F(ShopCatalogueTest, TheCatalogueKeepsTheFirstOfARepeatedNameAndTheSavedCounts) {
    // Three entries, two names. The repeat differs in productType, so the type of the object found
    // later shows which of the two entries was kept.
    const auto config = ShopManager::ParseConfig(R"({"products":[
        {"productType":1,"Name":"kProductRemoveAds","isIap":true,"storeInfo":{"DefaultStoreID":"noads"},
         "creditsToReceive":[{"Name":"kCreditNoAds","Value":1}]},
        {"productType":0,"Name":"kProductRemoveAds","isIap":true},
        {"productType":0,"Name":"kProductSCPack1","isIap":true,"storeInfo":{"GoogleStoreID":"sc1","DefaultStoreID":"x"},
         "paymentMethods":[{"credits":[{"Name":"kCreditNoAds","Value":2}]}]}]})");
    // Must be in place before Initialize, which reads the saved counts and applies them to the
    // products.
    serializer.stored[ShopManager::PERSISTENT_PURCHASE_COUNT] = R"({"kProductSCPack1":3})";
    auto shop = Make({config});
    shop->Initialize();
    ASSERT_EQ(shop->Products().size(), 2u);
    EXPECT_TRUE(Logged(KVKit::LogLevel::Warning, "Repeated item name"));
    const auto noAds = shop->GetProduct("kProductRemoveAds");
    EXPECT_NE(std::dynamic_pointer_cast<ProductNonConsumable>(noAds), nullptr) << "the first entry wins";
    EXPECT_EQ(noAds->StoreId, "noads");
    const auto pack = shop->GetProduct("kProductSCPack1");
    EXPECT_EQ(pack->StoreId, "sc1") << "the build's store id before the default";
    EXPECT_EQ(pack->PurchaseCount, 3);
    EXPECT_EQ(pack->CreditPaymentMethods().front().Credits, (Map{{NoAds, 2}}));
    // at() throws for a missing name, so this also proves that the name was added to the counts.
    EXPECT_EQ(shop->ProductPurchaseCount().at("kProductRemoveAds"), 0) << "a new name starts at 0";
    EXPECT_TRUE(shop->Initialized()) << "the store started";

    // A product whose credits are held is not purchasable although never bought.
    credit.store->SetCredits(NoAds, 1, "bundle");
    EXPECT_FALSE(noAds->IsPurchasable());
    // The pack, with a count of 3, stays purchasable, so the list holds the no-ads product alone.
    EXPECT_EQ(shop->UnpurchasableProducts().size(), 1u);
}

TEST_F(ShopCatalogueTest, AnEmptyCatalogueIsReportedAndAThrowingCallbackStillFreesTheShop) {
    auto empty = Make({});
    empty->Initialize();
    EXPECT_TRUE(
        Logged(KVKit::LogLevel::Error,
               "When using the Product Manager must have at least one product configuration at Resources/KVShop."));

    store->Add("pack", Platform::StoreProductType::Consumable);
    KVProductConfig config;
    KVProductConfigEntry entry;
    entry.Name = "pack";
    entry.isIap = true;
    entry.storeInfo.DefaultStoreID = "pack";
    entry.creditsToReceive = {{Coins, 0, 5}};
    config.products = {entry};
    auto shop = Make({config});
    shop->Initialize();
    const auto pack = shop->GetProduct("pack");
    // Nothing is delivered yet, so the callback has not run and the purchase stays in progress for
    // the check below.
    shop->BuyWithIAP(*pack, [](bool, const std::string&, const std::string&, IAPFailureReason) {
        throw std::runtime_error("screen gone");
    });
    EXPECT_THROW(shop->BuyWithIAP(*pack, nullptr), std::logic_error) << "one store purchase at a time";
    // The store's answer grants the product and runs the throwing callback. The exception ends in
    // the log, and the checks after it show that the shop is free again, with the 5 coins and the
    // count of 1 kept.
    store->Deliver("pack");
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "screen gone"));
    EXPECT_FALSE(shop->PurchaseInProgress());
    EXPECT_EQ(credit.Balance, 5);
    EXPECT_EQ(serializer.stored[ShopManager::PERSISTENT_PURCHASE_COUNT], R"({"pack":1})");
}

}  // namespace
}  // namespace Quintara::Economy

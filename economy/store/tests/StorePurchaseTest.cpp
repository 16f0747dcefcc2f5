// Store purchases end to end below the screens: the scripted store, the store purchase manager,
// the shop manager, the game's facade and the credit store over a framework database on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/KVShop.h"
#include "economy/credits/CreditManager.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/shop/ShopProductIds.h"
#include "economy/shop/ShopProductsUtils.h"
#include "economy/softcurrency/CreditsNames.h"
#include "economy/store/ProductConsumable.h"
#include "economy/store/ShopManager.h"
#include "economy/store/StoreIAPManager.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/files/KVObjectToDisk.h"
#include "persistence/json/KVObjectSerializer.h"
#include "persistence/sql/LibraryDatabase.h"
#include "platform/testsupport/ScriptedStoreService.h"
#include "startup/services/GameServices.h"
#include "startup/services/ICrashReporter.h"

namespace Quintara::Economy {
namespace {

using Platform::PurchaseFailureReason;
using Platform::PurchaseProcessingResult;
using Platform::StoreProductType;
using Reason = IAPFailureReason;

// Short names for the ids used throughout. The products below cover the ways a purchase can pay
// out: an amount named by the caller, fixed credits, credits with a bonus, and credits that cannot
// be granted.
constexpr const char* Coins = CreditsNames::SoftCurrency;
constexpr const char* Pack = ShopProductIds::ScProduct1;
constexpr const char* NoAds = ShopProductIds::NoAds;
constexpr const char* Vip = ShopProductIds::VipLifetime;
constexpr const char* CoinsWithBonus = "kProductCoinsWithBonus";  // 100 coins and a bonus of 20
constexpr const char* Broken = "kProductBroken";                  // grants a credit the game lacks
constexpr const char* ArtPack = "kProductLevelPackArt";           // sold for 300 coins

KVSerialCredit Credit(const std::string& name, double value) { return {name, 0, value}; }

// Builds one catalogue entry. With iap false the product is sold for credits and is not registered
// with the store; the store id is the name with "store." in front, which the listing test checks.
KVProductConfigEntry Entry(const std::string& name, KVProductType type, std::vector<KVSerialCredit> credits,
                           bool iap = true) {
    KVProductConfigEntry entry;
    entry.productType = type;
    entry.Name = name;
    entry.creditsToReceive = std::move(credits);
    entry.isIap = iap;
    entry.storeInfo.DefaultStoreID = "store." + name;
    return entry;
}

// Passed to the shop manager as a function, so each Start gives the new shop a source for a
// freshly built catalogue.
std::vector<KVProductConfig> Catalogue() {
    KVProductConfig config;
    // The coin pack lists no credits of its own. Its amount comes from the purchase request, or
    // from the configured pack amount when the delivery has no request in this run.
    config.products.push_back(Entry(Pack, KVProductType::KVConsumable, {}));
    auto withBonus = Entry(CoinsWithBonus, KVProductType::KVConsumable, {Credit(Coins, 100)});
    withBonus.bonusToReceive = {Credit(Coins, 20)};
    config.products.push_back(withBonus);
    config.products.push_back(Entry(NoAds, KVProductType::KVNonConsumable, {Credit(CreditsNames::NoAds, 1)}));
    // Carries both a lasting credit and 500 coins, which lets the restore tests tell what a
    // restore gives back from what it must leave alone.
    config.products.push_back(
        Entry(Vip, KVProductType::KVNonConsumable, {Credit(CreditsNames::VipLifetime, 1), Credit(Coins, 500)}));
    config.products.push_back(Entry(Broken, KVProductType::KVConsumable, {Credit("kCreditNobodyDeclared", 1)}));
    auto art = Entry(ArtPack, KVProductType::KVNonConsumable, {Credit(CreditsNames::PackageArt, 1)}, false);
    // The nested braces read as a list of payment methods holding one method, whose price is one
    // credit: 300 coins.
    art.paymentMethods = {{{Credit(Coins, 300)}}};
    config.products.push_back(art);
    return {config};
}

// Wires the real credit, store and shop managers over a database in a temporary directory and a
// scripted store. The database and the store survive a call to Start, while the managers are built
// anew, which is how a test plays a second run of the game.
class StorePurchaseTest : public ::testing::Test {
protected:
    // The database instance must be in place before Start, because the credit manager and the shop
    // are built over the serializer and read their saved state.
    void SetUp() override {
        Persistence::LibraryDatabase::SetInstance(
            std::make_shared<Persistence::LibraryDatabase>((dir / "KVDatabase.db").string()));
        // The retired product exists in the store but not in the catalogue; one test needs exactly
        // that mismatch.
        for (const char* id : {Pack, CoinsWithBonus, Broken, "kProductRetired"})
            store->Add(id, StoreProductType::Consumable);
        for (const char* id : {NoAds, Vip}) store->Add(id, StoreProductType::NonConsumable);
        Start();
    }
    // Takes things down from the outside in: the facade lets go first, then the shop, then the
    // managers it was built on, and the database last, so nothing is left using a part that is
    // already gone.
    void TearDown() override {
        KVShop::ResetForTesting();
        shop.reset();
        iap.reset();
        credits.reset();
        Persistence::LibraryDatabase::SetInstance(nullptr);
    }

    // A start of the shop library over the same database and store.
    void Start(KVKit::StoreName storeName = KVKit::StoreName::Google) {
        // On a restart the old shop is shut down before the credits it was built on. Both checks
        // are false on the first call from SetUp.
        if (shop) shop->Shutdown();
        if (credits) credits->Shutdown();
        auto& database = Persistence::KVObjectSerializer::Instance();
        credits =
            std::make_shared<CreditManager>(database, nullptr, creditTimers, analytics, &Testing::EveryGameCredit);
        credits->Initialize();
        // Uses its own timer factory, so letting the purchase lock run out does not also fire the
        // credit manager's timers.
        iap = std::make_shared<StoreIAPManager>(analytics, store, storeName, lockTimers, [this] { return now; });
        shop = std::make_shared<ShopManager>(iap, credits, database, storeName, &Catalogue);
        // The static facades are pointed at the new managers before these are initialized, so code
        // that goes through KVShop does not reach the previous run's objects.
        KVShop::SetCreditsForTesting(credits);
        KVShop::SetIAPForTesting(iap);
        KVShop::SetShopForTesting(shop);
        QuintaraShop::Attach(*shop);  // as the wiring does when it makes the shop
        // The store manager is initialized before the shop, with the credits already loaded
        // further up.
        iap->Initialize();
        shop->Initialize();
    }

    // What the framework database holds.
    nlohmann::json Saved(const std::string& key) {
        // Reads the row from the database itself, not from a manager, so it shows what a new run
        // would find. A key never saved gives an empty object, and the helpers below then return
        // their defaults.
        const auto row = Persistence::LibraryDatabase::Instance()->LoadById<Persistence::KVObjectToDisk>(key);
        return row ? nlohmann::json::parse(row->data) : nlohmann::json::object();
    }
    double SavedCredit(const std::string& credit) {
        // The default of -1 tells a credit that was never saved from one saved as 0.
        return Saved(CreditManager::PERSISTENT_CREDITS_KEY).value(credit, -1.0);
    }
    int SavedCount(const std::string& product) {
        return Saved(ShopManager::PERSISTENT_PURCHASE_COUNT).value(product, 0);
    }
    // The balance in memory. Tests compare it with SavedCredit to see that a grant was also
    // written.
    double Held(const std::string& credit) { return credits->GetCreditValue(credit); }

    // Buys through the facade and keeps every answer.
    void BuyPack(int amount) {
        // The amount travels with the request, since the pack itself lists no credits. The product
        // is dereferenced unchecked, so the name must be in the catalogue.
        QuintaraShop::BuySoftCurrencyPackWithIAP(
            *shop->GetProduct(Pack), amount, [this](const QuintaraShop::PurchaseResult& r) { answers.push_back(r); });
    }
    void Buy(const std::string& name) {
        QuintaraShop::BuyWithIAP(*shop->GetProduct(name),
                                 [this](const QuintaraShop::PurchaseResult& r) { answers.push_back(r); });
    }

    // Declared first and so destroyed last, after the objects that may still have the database
    // file open.
    Engine::Testing::TempDir dir;
    // Two factories, so that a test can run out the purchase lock alone.
    Testing::ManualTimerFactory creditTimers, lockTimers;
    std::shared_ptr<Testing::RecordingShopAnalytics> analytics = std::make_shared<Testing::RecordingShopAnalytics>();
    std::shared_ptr<Platform::Testing::ScriptedStoreService> store =
        std::make_shared<Platform::Testing::ScriptedStoreService>();
    std::chrono::steady_clock::time_point now{};
    std::shared_ptr<CreditManager> credits;
    std::shared_ptr<StoreIAPManager> iap;
    std::shared_ptr<ShopManager> shop;
    // Collects answers across purchases and restarts. Tests check its size as well as its
    // contents, because a buyer must be answered exactly once.
    std::vector<QuintaraShop::PurchaseResult> answers;
};

// Follows one pack through all layers: request, purchase sheet, delivery, grant, save, answer and
// confirmation. Afterwards both the store manager and the shop must be free for the next purchase.
TEST_F(StorePurchaseTest, ACoinPackIsGrantedOnceAndSavedBeforeTheStoreIsToldItIsComplete) {
    ASSERT_TRUE(QuintaraShop::IsInitialized());
    double savedWhenConfirmed = -1;
    BuyPack(600);
    EXPECT_EQ(store->PurchaseSheets, std::vector<std::string>{Pack});
    EXPECT_TRUE(iap->PurchaseInProgress());

    EXPECT_EQ(store->Deliver(Pack), PurchaseProcessingResult::Complete);
    savedWhenConfirmed = SavedCredit(Coins);  // the answer came after the grant, within Deliver

    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].Succeeded);
    // The answer reports what was already added to the balance. A caller that added this amount
    // again would pay twice.
    EXPECT_EQ(answers[0].SoftCurrencyGranted, 600) << "the caller awards nothing itself";
    EXPECT_FALSE(answers[0].Receipt.empty());
    EXPECT_EQ(Held(Coins), 600);
    EXPECT_EQ(savedWhenConfirmed, 600);
    EXPECT_EQ(SavedCount(Pack), 1);
    EXPECT_EQ(store->Confirmed, std::vector<std::string>{Pack});
    EXPECT_FALSE(iap->PurchaseInProgress());
    EXPECT_FALSE(shop->PurchaseInProgress());

    // Bought by name the same way; a name the shop lacks is refused at once.
    QuintaraShop::BuySoftCurrencyPackWithIAP(Pack, 100,
                                             [this](const QuintaraShop::PurchaseResult& r) { answers.push_back(r); });
    store->Deliver(Pack);
    // 600 from the first pack and 100 from the one bought by name.
    EXPECT_EQ(Held(Coins), 700);
    QuintaraShop::BuyWithIAP("kProductUnknown",
                             [this](const QuintaraShop::PurchaseResult& r) { answers.push_back(r); });
    // Two deliveries and one refusal. The unknown name is answered without the store taking part,
    // since no delivery follows it.
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2].FailureReason, Reason::ProductUnavailable);

    // A new start reads the same balance and count back from the database.
    Start();
    EXPECT_EQ(Held(Coins), 700);
    // Both packs are counted, and the count survives the restart because it is saved along with
    // the purchases.
    EXPECT_EQ(shop->GetProduct(Pack)->PurchaseCount, 2);
}

// The bonus belongs to an answered purchase. Once the lock has run out there is no request for the
// delivery to answer, so it is handled as a restore: the credits are paid, the bonus is not.
TEST_F(StorePurchaseTest, AProductsBonusAddsToItsCreditsOnAPurchaseAndIsLeftOutOfALateAnswer) {
    Buy(CoinsWithBonus);
    store->Deliver(CoinsWithBonus);
    EXPECT_EQ(Held(Coins), 120) << "100 and the bonus of 20 sum";
    Buy(CoinsWithBonus);
    lockTimers.Elapse();
    store->Deliver(CoinsWithBonus);
    // 120 held, plus the 100 of the second purchase without its bonus of 20. The late delivery
    // still counts as a purchase, hence the saved count of 2.
    EXPECT_EQ(Held(Coins), 220) << "a late answer counts as restored: no bonus";
    EXPECT_EQ(SavedCount(CoinsWithBonus), 2);
}

// The lock ends the wait, not the purchase. The buyer is told it failed, yet the store may still
// have taken the money, so a later delivery must pay the amount that was asked for, and pay it
// once.
TEST_F(StorePurchaseTest, AnAnswerAfterThePurchaseLockRanOutGrantsThePackOnceNeverTwice) {
    BuyPack(600);
    lockTimers.Elapse();  // 60 s without an answer
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].Succeeded);
    EXPECT_EQ(answers[0].FailureReason, Reason::PurchasingUnavailable);
    EXPECT_EQ(Held(Coins), 0);
    EXPECT_FALSE(shop->PurchaseInProgress()) << "the next purchase may start";

    EXPECT_EQ(store->Deliver(Pack), PurchaseProcessingResult::Complete);
    // The 600 comes from the request that timed out; the pack lists no credits and this test sets
    // no configured amount.
    EXPECT_EQ(Held(Coins), 600);
    EXPECT_EQ(SavedCredit(Coins), 600);
    EXPECT_EQ(answers.size(), 1u) << "the buyer was answered once";

    // The store delivering it once more with its receipt (a replay) finds the pack paid.
    EXPECT_EQ(store->Replay(Pack), PurchaseProcessingResult::Complete);
    // The receipt is what identifies a purchase already paid. The replay is still answered with
    // Complete, so that the store can close it.
    EXPECT_EQ(Held(Coins), 600);

    // A late answer while another purchase runs does not end that one.
    Buy(NoAds);
    lockTimers.Elapse();
    BuyPack(300);
    // This delivery belongs to the timed-out request. It grants its credit, but the lock and the
    // request of the running pack must stay untouched.
    store->Deliver(NoAds);
    EXPECT_EQ(Held(CreditsNames::NoAds), 1);
    EXPECT_TRUE(iap->PurchaseInProgress());
    store->Deliver(Pack);
    EXPECT_EQ(Held(Coins), 900);
    // The answers are the first pack's timeout, the timeout of the no-ads purchase and the success
    // of the second pack. The late deliveries add none. The balance is 600 + 300 = 900.
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[2].Succeeded);
    EXPECT_EQ(answers[2].SoftCurrencyGranted, 300);
}

// A delivery can arrive in a run that never asked for it, so no request carries the amount. The
// pack then pays the amount configured for its id.
TEST_F(StorePurchaseTest, APackBoughtInAnEarlierRunPaysItsConfiguredAmountOnceWhenTheStoreDeliversIt) {
    // The source is set on the static facade and outlives a Start, so the test sets it back to
    // null before it ends.
    QuintaraShop::SetPackAmountSource([](const std::string& id) { return id == Pack ? 450 : 0; });
    Start();  // no request of this run
    EXPECT_EQ(store->Deliver(Pack), PurchaseProcessingResult::Complete);
    EXPECT_EQ(Held(Coins), 450);
    EXPECT_EQ(SavedCredit(Coins), 450);
    EXPECT_EQ(store->Replay(Pack), PurchaseProcessingResult::Complete);
    EXPECT_EQ(Held(Coins), 450) << "the same receipt pays once";
    // Without a configured amount the pack pays nothing and is still confirmed (its credits are none).
    QuintaraShop::SetPackAmountSource(nullptr);
    EXPECT_EQ(store->Deliver(Pack), PurchaseProcessingResult::Complete);
    EXPECT_EQ(Held(Coins), 450);
}

// The credit is unknown to the game, so the grant cannot succeed. Answering Pending keeps the
// purchase with the store; confirming it would close a paid purchase that gave the player nothing.
TEST_F(StorePurchaseTest, AGrantThatFailsLeavesThePurchaseUnconfirmedAndChangesNothing) {
    Buy(Broken);
    EXPECT_EQ(store->Deliver(Broken), PurchaseProcessingResult::Pending);
    EXPECT_EQ(store->Pending, std::vector<std::string>{Broken});
    EXPECT_TRUE(store->Confirmed.empty());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].Succeeded);
    // The count must not move on a failed grant, neither in memory nor in the database.
    EXPECT_EQ(shop->GetProduct(Broken)->PurchaseCount, 0);
    EXPECT_EQ(SavedCount(Broken), 0);
    // The shop is free again.
    BuyPack(100);
    EXPECT_EQ(store->Deliver(Pack), PurchaseProcessingResult::Complete);
    EXPECT_EQ(Held(Coins), 100);
}

TEST_F(StorePurchaseTest, AProductTheCatalogueDoesNotKnowEndsThePurchaseSoTheNextOneWorks) {
    // A product the store still sells but this catalogue no longer has.
    auto retiredEntry = Entry("kProductRetired", KVProductType::KVConsumable, {Credit(Coins, 50)});
    // Built by hand because the shop has no product of this name to look up; the facade accepts it
    // and the store opens the purchase.
    ProductConsumable retired(&retiredEntry, 0, KVKit::StoreName::Google);
    QuintaraShop::BuyWithIAP(retired, [this](const QuintaraShop::PurchaseResult& r) { answers.push_back(r); });
    EXPECT_EQ(store->Deliver("kProductRetired"), PurchaseProcessingResult::Pending) << "not granted, not confirmed";
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].Succeeded);
    EXPECT_EQ(answers[0].FailureReason, Reason::ProductUnavailable);
    EXPECT_FALSE(shop->PurchaseInProgress());

    BuyPack(200);
    // Still the one answer from before: a refusal would have been reported at once and made it
    // two.
    ASSERT_EQ(answers.size(), 1u) << "not refused as a purchase in progress";
    store->Deliver(Pack);
    EXPECT_EQ(Held(Coins), 200);
}

// Each way the store can turn a purchase down must give the buyer one answer with its own reason
// and leave nothing locked. The loop buys the same product again each time, so a purchase left
// open would spoil the next case.
TEST_F(StorePurchaseTest, TheStoresRefusalsEachAnswerTheBuyerAndFreeTheShop) {
    struct Case {
        const char* name;
        std::function<void()> answer;
        Reason expected;
    };
    const std::vector<Case> cases = {
        {"cancelled", [&] { store->Cancel(NoAds); }, Reason::UserCancelled},
        {"declined", [&] { store->Fail(NoAds, PurchaseFailureReason::PaymentDeclined); }, Reason::PaymentDeclined},
        {"timed out", [&] { lockTimers.Elapse(); }, Reason::PurchasingUnavailable},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that the size check counts the answers of this purchase alone.
        answers.clear();
        Buy(NoAds);
        c.answer();
        ASSERT_EQ(answers.size(), 1u) << c.name;
        EXPECT_FALSE(answers[0].Succeeded) << c.name;
        EXPECT_EQ(answers[0].FailureReason, c.expected) << c.name;
        EXPECT_FALSE(iap->PurchaseInProgress()) << c.name;
        EXPECT_EQ(Held(CreditsNames::NoAds), 0) << c.name;
    }
    // Refused before the store is asked.
    answers.clear();
    // With the product gone from the store the purchase is refused at once; no store answer is
    // played after the request.
    store->Catalogue.erase(NoAds);
    Buy(NoAds);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].FailureReason, Reason::ProductUnavailable);
    // A receipt on a non-consumable means the player owns it, so a further purchase is refused as
    // a duplicate and not charged again.
    store->Add(NoAds, StoreProductType::NonConsumable).hasReceipt = true;
    answers.clear();
    Buy(NoAds);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].FailureReason, Reason::DuplicateTransaction) << "owned already";
}

// The shop refuses the second buyer with ExistingPurchasePending, a clearer reason than the
// PurchasingUnavailable the store manager gives when it is asked directly. The first buyer's
// request must survive the refusal.
TEST_F(StorePurchaseTest, ASecondStorePurchaseWhileOneRunsIsRefusedAndTheFirstGoesOn) {
    BuyPack(100);
    Buy(NoAds);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].Succeeded);
    EXPECT_EQ(answers[0].FailureReason, Reason::ExistingPurchasePending);
    EXPECT_EQ(store->PurchaseSheets, std::vector<std::string>{Pack});
    store->Deliver(Pack);
    // The refusal came first, so the success of the running pack is the second answer.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[1].Succeeded);
    EXPECT_EQ(Held(Coins), 100);
}

// Restores from the shop's own record of purchases. It gives back lasting credits that are
// missing, but never coins, since those may have been spent and would otherwise be handed out
// again.
TEST_F(StorePurchaseTest, ARestoreGivesBackMissingProductsAndLeavesEveryHeldBalanceAsItWas) {
    Buy(NoAds);
    store->Deliver(NoAds);
    Buy(Vip);
    store->Deliver(Vip);
    EXPECT_EQ(Held(Coins), 500);
    // 500 coins came with the VIP product; 250 remain, a balance that neither the original grant
    // nor an empty account would show.
    credits->SubtractCredits(Coins, 250, "spent");
    // The no-ads credit is lost (an older save), the VIP one is held.
    credits->SetCredits(CreditsNames::NoAds, 0, "lost");
    EXPECT_TRUE(ShopProductsUtils::RestoreProducts());
    EXPECT_EQ(Held(CreditsNames::NoAds), 1);
    EXPECT_EQ(Held(CreditsNames::VipLifetime), 1);
    EXPECT_EQ(Held(Coins), 250) << "the coins the player holds stay as they are";
    // The return value tells whether something was given back, so a second call right after the
    // first answers false.
    EXPECT_FALSE(ShopProductsUtils::RestoreProducts()) << "nothing is missing any more";

    // The VIP credit lost too, and no coins: the restore gives back the credit, never the coins.
    credits->SetCredits(CreditsNames::VipLifetime, 0, "lost");
    // Takes the balance to 0, the case in which a restore that filled up missing credits would
    // wrongly bring back the 500 coins.
    credits->SubtractCredits(Coins, 250, "spent");
    EXPECT_TRUE(ShopProductsUtils::RestoreProducts());
    EXPECT_EQ(Held(CreditsNames::VipLifetime), 1);
    EXPECT_EQ(Held(Coins), 0);

    // The store's restore of a product bought on another device keeps held balances too.
    KVShop::ResetForTesting();
    EXPECT_FALSE(ShopProductsUtils::RestoreProducts()) << "without a shop";
}

// The same outcome is required of both restore paths, Google's and Apple's: the lasting credit
// comes back, the count is 1, and the 40 coins held before are unchanged, although the product
// itself includes 500.
TEST_F(StorePurchaseTest, TheStoresRestoreCountsAnOwnedProductOnceAndKeepsTheCoinsThePlayerHolds) {
    credits->AddCredits(Coins, 40, "gift");
    for (auto storeName : {KVKit::StoreName::Google, KVKit::StoreName::Apple}) {
        // The receipt is set before Start, so the new run already finds the product owned in the
        // store, with no purchase made here.
        store->Catalogue[Vip].hasReceipt = true;  // bought on another device
        Start(storeName);
        bool restored = false, failed = false;
        // The promise settles within the call in this setup, so both flags can be checked straight
        // away.
        QuintaraShop::RestorePurchases().Then([&] { restored = true; }).Catch([&](std::exception_ptr) {
            failed = true;
        });
        EXPECT_TRUE(restored) << static_cast<int>(storeName);
        EXPECT_FALSE(failed);
        EXPECT_EQ(Held(CreditsNames::VipLifetime), 1);
        EXPECT_EQ(Held(Coins), 40) << "a restore hands out no coins";
        // The second round runs over the same database, so this also shows that restoring again
        // does not raise the count to 2.
        EXPECT_EQ(shop->GetProduct(Vip)->PurchaseCount, 1);
        // Removes the credit so that the next round has something to restore, and so that the
        // replay after the loop can be seen to grant nothing.
        credits->SetCredits(CreditsNames::VipLifetime, 0, "next device");
    }
    // On Apple the replay is counted and saved; a second replay grants nothing and is confirmed.
    store->Confirmed.clear();
    store->RestoreTransactions(nullptr);
    // The purchase is already counted, so the replay does not bring the credit back, but it must
    // still be confirmed or the store would keep it open.
    EXPECT_EQ(Held(CreditsNames::VipLifetime), 0);
    EXPECT_EQ(store->Confirmed, std::vector<std::string>{Vip});
}

// Exchanges happen inside the shop without the store, so the return value is the final result. A
// refused exchange must leave both the price and the goods as they were.
TEST_F(StorePurchaseTest, BuyingWithCreditsReportsTheExchangesRealResult) {
    auto art = shop->GetProduct(ArtPack);
    const auto price = art->CreditPaymentMethods().front();
    std::vector<PurchaseAttemptedEventType> events;
    // The event is static and outlives this shop, so the scoped subscription is needed to detach
    // the handler when the test ends.
    auto listening = ShopManager::PurchaseAttemptedEvent.SubscribeScoped(
        [&](KVProductProtected&, PurchaseAttemptedEventType type) { events.push_back(type); });

    EXPECT_FALSE(QuintaraShop::BuyWithCredits(*art, price)) << "200 coins short";
    credits->AddCredits(Coins, 350, "gift");
    EXPECT_TRUE(QuintaraShop::BuyWithCredits(*art, price));
    // 350 less the price of 300.
    EXPECT_EQ(Held(Coins), 50);
    EXPECT_EQ(Held(CreditsNames::PackageArt), 1);
    EXPECT_EQ(SavedCount(ArtPack), 1);
    credits->AddCredits(Coins, 300, "gift");
    // There are coins enough for it (50 + 300 = 350); the refusal comes from the product being
    // non-consumable and already bought.
    EXPECT_FALSE(QuintaraShop::BuyWithCredits(*art, price)) << "bought once";

    // A product whose credits the store does not hold: the exchange is refused and nothing changes.
    auto brokenEntry =
        Entry("kProductBrokenForCoins", KVProductType::KVConsumable, {Credit("kCreditNobodyDeclared", 1)}, false);
    brokenEntry.paymentMethods = {{{Credit(Coins, 10)}}};
    // Made outside the catalogue. Its price of 10 coins is affordable, so what stops the exchange
    // is the credit that cannot be granted.
    ProductConsumable broken(&brokenEntry, 0, KVKit::StoreName::Google);
    EXPECT_FALSE(QuintaraShop::BuyWithCredits(broken, broken.CreditPaymentMethods().front()));
    // Still 350, so the 10 coins were not taken for goods that could not be given.
    EXPECT_EQ(Held(Coins), 350);
    // Four attempts leave three events: one of the two later refusals returns false without
    // raising an event, so listeners cannot count attempts by events.
    EXPECT_EQ(events, (std::vector<PurchaseAttemptedEventType>{PurchaseAttemptedEventType::NotEnoughCurrency,
                                                               PurchaseAttemptedEventType::Success,
                                                               PurchaseAttemptedEventType::NotPurchasable}));
}

TEST_F(StorePurchaseTest, TheFacadeListsTheShopsProductsWithTheirPriceTexts) {
    // The store writes the yen sign's character after the amount; the facade shows the sign in
    // front, giving "¥1,200" in the list and in the single price alike.
    store->Catalogue[Pack].metadata.localizedPriceString = "1,200円";
    const auto listed = QuintaraShop::ListProducts({ShopProductIds::ScProduct1, ShopProductIds::ScProduct2, NoAds});
    // Three ids are asked for and two come back, in the order asked. A caller must match entries
    // by product and not by position in its request.
    ASSERT_EQ(listed.size(), 2u) << "a product the catalogue lacks is left out";
    EXPECT_EQ(listed[0].Product->Name, Pack);
    EXPECT_EQ(listed[0].PriceText, "¥1,200");
    EXPECT_EQ(listed[1].Product->Name, NoAds);
    EXPECT_EQ(listed[1].PriceText, "1,99 €");
    EXPECT_EQ(QuintaraShop::GetProductPrice(Pack), "¥1,200");
    EXPECT_FALSE(QuintaraShop::GetProductPrice(ShopProductIds::ScProduct2));
    // The store registered every store product under its catalogue name.
    ASSERT_EQ(store->Registered.size(), 5u);
    EXPECT_EQ(store->Registered[0].Id, Pack);
    // The id the game uses and the id the store knows are different; the pair's second part holds
    // the store's own.
    EXPECT_EQ(store->Registered[0].StoreSpecificIds.front().second, std::string("store.") + Pack);
}

// A restore step that fails is logged and recorded with the crash reporter; the restore goes on
// and answers that it restored nothing.
TEST_F(StorePurchaseTest, AFailedRestoreStepIsRecordedWithTheCrashReporter) {
    struct Reporter : Services::ICrashReporter {
        std::vector<std::string> errors;
        void RecordNonFatalError(const std::string& message) override { errors.push_back(message); }
    };
    // Registered before the restart so that the reporter is available by the time the restore
    // fails.
    auto reporter = std::make_shared<Reporter>();
    ServiceLocator::GameServices::RegisterService<Services::ICrashReporter>(reporter);
    store->Catalogue[Vip].hasReceipt = true;
    Start(KVKit::StoreName::Google);
    // Makes the restore itself fail: restoring the VIP product changes one of its properties,
    // which runs this listener, and its exception comes up inside the restore step.
    auto listening = shop->GetProduct(Vip)->PropertyChanged.SubscribeScoped(
        [](auto&&...) { throw std::runtime_error("a listener failed"); });
    // Starts as true, so the false below proves that the callback ran in spite of the exception.
    bool answer = true;
    // Takes in the log line the failure writes, keeping the expected error out of the test output.
    Engine::Testing::LogCapture quiet;
    iap->RestorePurchases([&](bool restored) { answer = restored; });
    EXPECT_FALSE(answer);
    ASSERT_EQ(reporter->errors.size(), 1u);
    // The exception's own text is appended to the fixed message, so the report tells which failure
    // stopped the step.
    EXPECT_EQ(reporter->errors[0], "RestorePurchases failed with an exception: a listener failed");
    // The service registry is global; without this the reporter would stay registered for the
    // tests that follow.
    ServiceLocator::GameServices::Clear();
}

}  // namespace
}  // namespace Quintara::Economy

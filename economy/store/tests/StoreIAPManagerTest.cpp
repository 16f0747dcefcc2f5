/*
 * Drives the store purchase manager through a scripted store, a hand-moved clock and hand-run
 * timers, so that starts, timeouts, purchases, replays and restores happen exactly when a test
 * asks for them. A test builds a manager, initializes it, hands it products and then buys; the
 * scripted store answers later through Deliver or Fail, and the manager turns that answer into its
 * succeeded or failed event. A listener that marks the event as delivered decides whether the
 * store gets its confirmation. The store builder, the factory and the dummy manager are checked on
 * their own, and the last test follows processed purchases into the analytics recorder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "economy/store/DummyIAPManager.h"
#include "economy/store/IAPManagerFactory.h"
#include "economy/store/IAPStoreBuilder.h"
#include "economy/store/ProductConsumable.h"
#include "economy/store/StoreIAPManager.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "framework/errors/InvalidOperationException.h"
#include "platform/store/LinuxStoreService.h"
#include "platform/testsupport/ScriptedStoreService.h"

namespace Quintara::Economy {
namespace {

using Platform::PurchaseFailureReason;
using Platform::StoreProductType;

// The manager's events, as the shop manager would see them.
struct Answers {
    // Both handlers capture this, so an Answers has to stay at its address while it is subscribed;
    // the tests keep it as a local beside the manager.
    explicit Answers(IIAPManager& manager)
        : succeeded(manager.PurchaseSucceeded.SubscribeScoped([this](IIAPManager&, IAPProductPurchasedEventArgs& a) {
              delivered.push_back(a.ProductName + (a.ProductFromRestore ? " restored" : " purchased"));
              // Marking the event is what grants the purchase. With no listener doing this the
              // manager answers the store with Pending, as
              // ADeliveryNobodyGrantsStaysPendingWithTheStore shows.
              a.Delivered = true;
          })),
          failed(manager.PurchaseFailed.SubscribeScoped(
              [this](IIAPManager&, const IAPProductPurchaseFailedEventArgs& a) { failures.push_back(a.FailReason); })) {
    }
    std::vector<std::string> delivered;
    std::vector<PurchaseFailureReason> failures;
    // Declared after the two vectors, so the handlers are attached once the vectors exist and are
    // detached before the vectors are destroyed.
    Engine::Subscription succeeded, failed;
};

// Builds a product that is sold through the store. Its own store is fixed to Google, even where
// the manager under test works for another store.
std::shared_ptr<KVProductProtected> StoreProduct(const std::string& name) {
    KVProductConfigEntry entry;
    entry.Name = name;
    entry.isIap = true;
    entry.storeInfo.GoogleStoreID = "google." + name;
    return std::make_shared<ProductConsumable>(&entry, 0, KVKit::StoreName::Google);
}

// Holds what the manager is given from outside: analytics, timers and time. Nothing here waits in
// real time; a test adds to now or elapses a timer instead.
class StoreIAPManagerTest : public ::testing::Test {
protected:
    std::shared_ptr<StoreIAPManager> Make(std::shared_ptr<Platform::IStoreService> service,
                                          KVKit::StoreName storeName = KVKit::StoreName::Google) {
        // The clock lambda reads the fixture's now at each call, so adding to now after the
        // manager is built still moves the manager's time.
        return std::make_shared<StoreIAPManager>(analytics, std::move(service), storeName, timers,
                                                 [this] { return now; });
    }
    std::shared_ptr<Testing::RecordingShopAnalytics> analytics = std::make_shared<Testing::RecordingShopAnalytics>();
    Testing::ManualTimerFactory timers;
    std::chrono::steady_clock::time_point now{};
};

// A platform without a store must not block the game. The manager counts as initialized from the
// beginning, while the store itself never does, and a purchase gets an immediate failure instead
// of silence.
TEST_F(StoreIAPManagerTest, OnLinuxTheStoreNeverStartsAndEveryPurchaseFailsAsUnavailable) {
    auto manager = Make(std::make_shared<Platform::LinuxStoreService>());
    Answers answers(*manager);
    EXPECT_TRUE(manager->Initialized()) << "the module does not hold up the start-up";
    // True at first because no wait has begun; InitializeProducts starts the wait, which turns the
    // answer to false until the limit has passed.
    EXPECT_TRUE(manager->TimeoutInitializing()) << "products never registered";
    manager->Initialize();
    const auto pack = StoreProduct("kProductSCPack1");
    manager->InitializeProducts({pack});
    EXPECT_FALSE(manager->StoreInitialized());
    EXPECT_FALSE(manager->TimeoutInitializing()) << "within the 5 s wait";
    // One millisecond past the limit: with a limit of 5000 ms the clock stands at 5001 ms after
    // registration, and the wait is over.
    now += std::chrono::milliseconds(StoreIAPManager::INITIALIZE_PRODUCT_TIMEOUT_MS + 1);
    EXPECT_TRUE(manager->TimeoutInitializing());

    manager->BuyProduct(pack->Name);
    EXPECT_EQ(answers.failures, std::vector<PurchaseFailureReason>{PurchaseFailureReason::PurchasingUnavailable});
    EXPECT_TRUE(answers.delivered.empty());
    EXPECT_EQ(manager->GetProductLocalizedPrice(*pack), "Unavailable");
    EXPECT_FALSE(manager->IsProductAvailable(*pack));
    // Starts as true so that the false expected below can come only from the callback having run.
    bool restored = true;
    manager->RestorePurchases([&](bool r) { restored = r; });
    EXPECT_FALSE(restored);
}

TEST_F(StoreIAPManagerTest, ItRegistersTheStoreProductsOfTheCatalogueUnderTheBuildsStore) {
    auto store = std::make_shared<Platform::Testing::ScriptedStoreService>();
    // A held start stays unanswered until FinishStart, which lets the test look at the manager
    // between registration and the store being ready.
    store->StartMode = Platform::Testing::ScriptedStoreService::Start::Held;
    auto manager = Make(store, KVKit::StoreName::Amazon);
    manager->Initialize();
    // This entry leaves isIap at its default and carries no store id, which makes it a product the
    // manager has to filter out.
    KVProductConfigEntry creditsOnly;
    creditsOnly.Name = "kProductForCoins";
    manager->InitializeProducts({StoreProduct("kProductSCPack1"),
                                 std::make_shared<ProductConsumable>(&creditsOnly, 0, KVKit::StoreName::Google)});
    // An ASSERT, because the next lines index the first registered product.
    ASSERT_EQ(store->Registered.size(), 1u) << "a product sold for credits only is not the store's";
    EXPECT_EQ(store->Registered[0].Id, "kProductSCPack1");
    // The store name registered comes from the manager (Amazon), not from the product, which was
    // built for Google.
    EXPECT_EQ(store->Registered[0].StoreSpecificIds.front().first, Platform::StoreNames::AmazonAppStore);
    EXPECT_EQ(store->ModuleStoreName, Platform::StoreNames::AmazonAppStore);
    EXPECT_FALSE(manager->StoreInitialized());
    store->FinishStart();
    EXPECT_TRUE(manager->StoreInitialized());
    EXPECT_FALSE(manager->TimeoutInitializing());
    // Calling InitializeProducts again once the store runs must not start it a second time, so the
    // count of initializations stays at 1.
    manager->InitializeProducts({StoreProduct("kProductSCPack1")});
    EXPECT_EQ(store->Initializations, 1) << "a started store is not started again";
}

// One purchase may run at a time at this level. The refusal of the second must neither replace the
// first one's lock timer nor open a second purchase sheet.
TEST_F(StoreIAPManagerTest, ASecondPurchaseFailsAtOnceAndLeavesTheFirstLockRunning) {
    auto store = std::make_shared<Platform::Testing::ScriptedStoreService>();
    store->Add("a", StoreProductType::Consumable);
    store->Add("b", StoreProductType::Consumable);
    auto manager = Make(store);
    Answers answers(*manager);
    manager->Initialize();
    // An empty list is enough to start the store here; the products that can be bought were added
    // to the scripted store directly.
    manager->InitializeProducts({});
    manager->BuyProduct("a");
    // Keeps the first lock's timer in hand, since timers.last would point elsewhere if the second
    // purchase made a timer of its own.
    const auto firstLock = timers.last;
    manager->BuyProduct("b");
    EXPECT_EQ(answers.failures, std::vector<PurchaseFailureReason>{PurchaseFailureReason::PurchasingUnavailable});
    EXPECT_TRUE(manager->PurchaseInProgress());
    EXPECT_TRUE(firstLock->IsActive());
    EXPECT_EQ(store->PurchaseSheets, std::vector<std::string>{"a"});
    // A failure of another product does not end it; its own answer does.
    store->Fail("b", PurchaseFailureReason::Unknown);
    EXPECT_TRUE(manager->PurchaseInProgress());
    store->Deliver("a");
    EXPECT_FALSE(manager->PurchaseInProgress());
    // The answer to the purchase also stops its lock; a lock left running would later report a
    // timeout for a purchase that is already done.
    EXPECT_FALSE(firstLock->IsActive());
    EXPECT_EQ(answers.delivered, std::vector<std::string>{"a purchased"});
}

// A restore takes precedence over a running purchase: the purchase is failed first so its buyer is
// not left waiting, then the store replays what it has receipts for.
TEST_F(StoreIAPManagerTest, OnAppleARestoreEndsThePurchaseInProgressAndReplaysEverythingAsRestored) {
    auto store = std::make_shared<Platform::Testing::ScriptedStoreService>();
    // The receipt marks the product as owned, which is what the restore replays. The pack has none
    // and was never delivered, so it does not appear among the deliveries.
    store->Add("owned", StoreProductType::NonConsumable).hasReceipt = true;
    store->Add("pack", StoreProductType::Consumable);
    auto manager = Make(store, KVKit::StoreName::Apple);
    Answers answers(*manager);
    manager->Initialize();
    manager->InitializeProducts({});
    manager->BuyProduct("pack");
    bool restored = false;
    manager->RestorePurchases([&](bool r) { restored = r; });
    EXPECT_TRUE(restored);
    EXPECT_FALSE(manager->PurchaseInProgress());
    EXPECT_EQ(answers.failures, std::vector<PurchaseFailureReason>{PurchaseFailureReason::PurchasingUnavailable})
        << "the buyer of the running purchase is answered";
    EXPECT_EQ(answers.delivered, std::vector<std::string>{"owned restored"});
    EXPECT_EQ(store->Confirmed, std::vector<std::string>{"owned"});
}

// No listener is attached, so nobody sets Delivered. The store must then keep the purchase as
// pending instead of treating it as complete.
TEST_F(StoreIAPManagerTest, ADeliveryNobodyGrantsStaysPendingWithTheStore) {
    auto store = std::make_shared<Platform::Testing::ScriptedStoreService>();
    store->Add("pack", StoreProductType::Consumable);
    auto manager = Make(store);
    manager->Initialize();
    manager->InitializeProducts({});
    manager->BuyProduct("pack");
    EXPECT_EQ(store->Deliver("pack"), Platform::PurchaseProcessingResult::Pending);
    EXPECT_EQ(store->Pending, std::vector<std::string>{"pack"});
}

TEST_F(StoreIAPManagerTest, TheFactoryAlwaysMakesTheRealStoreAndTheDummyStoreGrantsEverythingWhenWiredByHand) {
    auto made = IAPManagerFactory::Create(analytics, std::make_shared<Platform::LinuxStoreService>(), timers);
    // The factory returns the real manager even for the Linux service, so the unavailable
    // behaviour comes from the service and not from a different manager class.
    EXPECT_NE(std::dynamic_pointer_cast<StoreIAPManager>(made), nullptr);

    DummyIAPManager dummy(timers);
    std::vector<std::string> delivered;
    auto listening = dummy.PurchaseSucceeded.SubscribeScoped(
        [&](IIAPManager&, IAPProductPurchasedEventArgs& a) { delivered.push_back(a.ProductName); });
    const auto pack = StoreProduct("pack");
    EXPECT_EQ(dummy.GetProductLocalizedPrice(*pack), "Veltr$ 13.37");
    dummy.BuyProduct("pack");
    // The dummy answers from a timer rather than inside BuyProduct, so each purchase needs one
    // Elapse before it is delivered.
    timers.Elapse();
    dummy.BuyProduct("pack");
    timers.Elapse();
    timers.Elapse();  // a stopped timer runs no more
    EXPECT_EQ(delivered, (std::vector<std::string>{"pack", "pack"}));
}

// Google and Apple share the standard module, while Amazon's module carries its own store name.
// Building without a type is an error and does not fall back to a default store.
TEST(IAPStoreBuilderTest, EachStoreGetsItsNameAndModuleAndNoStoreTypeIsRefused) {
    struct Case {
        KVKit::StoreName type;
        std::string name, module;
    };
    for (const auto& c : std::vector<Case>{
             {KVKit::StoreName::Google, Platform::StoreNames::GooglePlay, "Standard"},
             {KVKit::StoreName::Apple, Platform::StoreNames::AppleAppStore, "Standard"},
             {KVKit::StoreName::Amazon, Platform::StoreNames::AmazonAppStore, Platform::StoreNames::AmazonAppStore}}) {
        const auto store = IAPStoreBuilder().SetStoreType(c.type).Build();
        EXPECT_EQ(store.StoreName, c.name);
        ASSERT_TRUE(store.PurchasingModule);
        EXPECT_EQ(store.PurchasingModule->StoreName, c.module);
        EXPECT_EQ(store.Type, c.type);
    }
    try {
        IAPStoreBuilder().Build();
        // Reached only if Build did not throw, which makes a missing exception a failure.
        FAIL();
    } catch (const KVKit::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "[IAPStoreBuilder] must set up store type before building a store");
    }
}

// Every processed purchase is reported to the analytics facade in both forms, the second with its
// store record: a purchase, a replay counted as restored, and one nobody granted (not valid).
TEST_F(StoreIAPManagerTest, EveryProcessedPurchaseIsReportedWithItsStoreRecordWhetherValidAndWhetherRestored) {
    auto recorder = std::make_shared<Analytics::AnalyticsRecorder>();
    // The analytics facade is a singleton shared by the whole test program, so the recorder is put
    // in before the first purchase and taken out again at the end.
    Analytics::KVAnalytics::Instance().SetRecorder(recorder);
    auto store = std::make_shared<Platform::Testing::ScriptedStoreService>();
    store->Add("pack", StoreProductType::Consumable, "1,99 €");
    auto manager = Make(store);
    manager->Initialize();
    manager->InitializeProducts({});
    // Grants by order of arrival: the purchase and the replay are granted, the third delivery is
    // not.
    std::vector<bool> grant = {true, true, false};
    size_t answered = 0;
    auto succeeded = manager->PurchaseSucceeded.SubscribeScoped(
        [&](IIAPManager&, IAPProductPurchasedEventArgs& a) { a.Delivered = grant[answered++]; });
    manager->BuyProduct("pack");
    store->Deliver("pack");
    store->Deliver("pack");  // no purchase started: a replay
    // A purchase is started again, so the third delivery counts as bought and not as restored.
    manager->BuyProduct("pack");
    store->Deliver("pack");  // nobody grants it
    struct Report {
        double restored, valid;
    };
    std::vector<Report> reports;
    int plain = 0;
    for (const auto& r : recorder->OfKind(Analytics::AnalyticsRecorder::Kind::Purchase)) {
        EXPECT_EQ(r.name, "pack");
        // Each processed purchase leaves two records; the one without parameters is the plain form
        // and is just counted.
        if (r.parameters.empty()) {
            ++plain;
            continue;
        }
        ASSERT_EQ(r.parameters.size(), 3u);
        EXPECT_EQ(r.parameters[0].parameterKey, "transaction_id");
        // A parameter that is not a number becomes -1, which matches no expected value and so
        // fails the comparison.
        reports.push_back({r.parameters[1].Number().value_or(-1), r.parameters[2].Number().value_or(-1)});
    }
    EXPECT_EQ(plain, 3);
    ASSERT_EQ(reports.size(), 3u);
    // In the order restored, valid: the purchase gives 0 and 1, the replay 1 and 1, the delivery
    // nobody granted 0 and 0.
    const Report expected[] = {{0, 1}, {1, 1}, {0, 0}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reports[i].restored, expected[i].restored);
        EXPECT_EQ(reports[i].valid, expected[i].valid);
    }
    Analytics::KVAnalytics::Instance().SetRecorder(nullptr);
}

}  // namespace
}  // namespace Quintara::Economy

/*
 * Checks the shop's static entry points at the two ends of their set-up. The first test runs
 * KVShop::Initialize twice against the fixture's module manager, then takes the registered credit
 * store through two rounds of start and shutdown. The second attaches no shop manager, so
 * QuintaraShop has to give its fallback answers. Both read process-wide state, so they need it to
 * be at its reset values when they begin.
 */
#include <gtest/gtest.h>

#include <memory>

#include "economy/KVShop.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/store/ProductConsumable.h"
#include "framework/app/KVIdleModule.h"
#include "framework/testsupport/FrameFixture.h"

namespace Quintara::Economy {
namespace {

class KVShopTest : public FrameFixture {};

TEST_F(KVShopTest, TheHookRegistersOneCreditStoreLastAndOnlyOnceWithNewDevToolsEachTime) {
    manager->RegisterModule(std::make_shared<KVKit::KVIdleModule>());  // stands for the framework's own
    KVShop::Initialize(*manager);
    auto credits = KVShop::Credits();
    ASSERT_NE(credits, nullptr);
    ASSERT_EQ(manager->Modules().size(), 2u) << "no store purchase manager, no shop";
    EXPECT_EQ(KVShop::Shop(), nullptr);
    EXPECT_EQ(KVShop::IAP(), nullptr);
    EXPECT_EQ(manager->Modules().back(), std::dynamic_pointer_cast<KVKit::IKVAppComponent>(credits));
    auto tools = KVShop::GetDevTools();
    ASSERT_NE(tools, nullptr);

    KVShop::Initialize(*manager);
    EXPECT_EQ(KVShop::Credits(), credits);
    EXPECT_EQ(manager->Modules().size(), 2u) << "a second call registers nothing";
    EXPECT_NE(KVShop::GetDevTools(), tools) << "but makes new developer tools over the same store";
    EXPECT_EQ(KVShop::GetDevTools()->Credits, std::dynamic_pointer_cast<IDevCredits>(credits));

    // It starts with the rest and survives a restart on the same object.
    for (int run = 0; run < 2; ++run) {
        // One frame has to be enough for the whole start-up routine. The second pass starts
        // modules that were already shut down once, without registering them anew.
        auto routine = manager->StartRoutine(manager->InitializeModules());
        Frame();
        EXPECT_FALSE(routine.IsRunning()) << run;
        EXPECT_TRUE(std::dynamic_pointer_cast<KVKit::IKVAppComponent>(credits)->Initialized()) << run;
        manager->ShutdownModules();
    }
    EXPECT_TRUE(Logged(KVKit::LogLevel::Verbose, "[KVApp] Module initialized: CreditManager"));
}

TEST(QuintaraShopTest, WithoutAStoreEveryOperationAnswersNotAvailable) {
    KVProductConfigEntry entry;
    entry.Name = "kProductSCPack1";
    // One payment method of 10 soft currency, so that front() below has an element to return; on
    // an empty list it would be undefined.
    entry.paymentMethods = {{{{"kCreditSoftCurrency", 0, 10}}}};
    ProductConsumable product(&entry, 0, KVKit::StoreName::Google);
    EXPECT_FALSE(QuintaraShop::IsInitialized());
    EXPECT_TRUE(QuintaraShop::Products().empty());
    EXPECT_TRUE(QuintaraShop::ListProducts({"kProductSCPack1", "kProductRemoveAds"}).empty()) << "no packs listed";
    EXPECT_FALSE(QuintaraShop::BuyWithCredits(product, product.CreditPaymentMethods().front()));
    EXPECT_FALSE(QuintaraShop::GetProduct("kProductSCPack1"));
    EXPECT_FALSE(QuintaraShop::GetProductPrice("kProductSCPack1"));
    EXPECT_FALSE(QuintaraShop::IsProductAvailable("kProductSCPack1"));
    // Covers the four purchase calls: by product or by name, each with and without a soft currency
    // pack.
    for (int byName = 0; byName < 2; ++byName)
        for (bool pack : {false, true}) {
            int calls = 0;
            // Starts as a success without an error, so the checks below pass only if the callback
            // replaced it.
            QuintaraShop::PurchaseResult result{true, ""};
            auto callback = [&](const QuintaraShop::PurchaseResult& r) {
                ++calls;
                result = r;
            };
            if (pack && byName)
                QuintaraShop::BuySoftCurrencyPackWithIAP(product.Name, 500, callback);
            else if (pack)
                QuintaraShop::BuySoftCurrencyPackWithIAP(product, 500, callback);
            else if (byName)
                QuintaraShop::BuyWithIAP(product.Name, callback);
            else
                QuintaraShop::BuyWithIAP(product, callback);
            // No frame runs between the call and this check, so the answer must arrive before the
            // call returns, and exactly once.
            EXPECT_EQ(calls, 1) << pack;
            EXPECT_FALSE(result.Succeeded) << pack;
            EXPECT_EQ(result.Error, "not available") << pack;
        }
    auto restore = QuintaraShop::RestorePurchases();
    EXPECT_TRUE(restore.IsRejected());
    restore.Catch([](std::exception_ptr) {});
}

}  // namespace
}  // namespace Quintara::Economy

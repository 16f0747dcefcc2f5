/*
 * Checks that initializing the Linux store ends in a failure report to the listener, even with a
 * product configured. The listener keeps the reason, the start and any delivery apart, so the test
 * can show that the failure was the only one of these to happen.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/store/LinuxStoreService.h"

namespace Platform {
namespace {

// Writes down what the store tells it.
class Listener : public IStoreListener {
public:
    void OnInitializeFailed(InitializationFailureReason reason) override { failed = reason; }
    PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) override {
        delivered.push_back(product.Id);
        return PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const StoreProduct&, PurchaseFailureReason) override {}
    void OnInitialized(IStoreController&, IExtensionProvider&) override { started = true; }
    // Empty until a failure is reported, so comparing it with a reason also fails when the
    // callback never came.
    std::optional<InitializationFailureReason> failed;
    std::vector<std::string> delivered;
    bool started = false;
};

TEST(LinuxStoreServiceTest, TheLinuxStoreSaysPurchasingIsUnavailableAndNeverStarts) {
    LinuxStoreService service;
    Listener listener;
    ConfigurationBuilder configuration({StoreNames::GooglePlay});
    configuration.AddProduct("kProductSCPack1", StoreProductType::Consumable, "sc1", StoreNames::GooglePlay);
    service.Initialize(listener, configuration);
    // Read straight after Initialize, so the store has to report the failure before that call
    // returns.
    EXPECT_EQ(listener.failed, InitializationFailureReason::PurchasingUnavailable);
    EXPECT_FALSE(listener.started);
    EXPECT_TRUE(listener.delivered.empty());
    EXPECT_STREQ(ToString(*listener.failed), "PurchasingUnavailable");
}

}  // namespace
}  // namespace Platform

#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "economy/analytics/IShopAnalytics.h"
#include "economy/store/IAPStore.h"
#include "economy/store/IIAPManager.h"
#include "framework/time/ITimerFactory.h"
#include "platform/store/StoreService.h"

namespace Quintara::Economy {

// The store purchase manager over the store service. One purchase at a time under a 60-second
// lock (the transaction id); the store's answers become PurchaseSucceeded and PurchaseFailed.
// A delivery is confirmed to the store only when the shop reported it granted; otherwise it stays
// pending with the store, which delivers it again. A delivery that is not the answer to the
// purchase in progress (a replay, a restore, an answer after the lock ran out, another product)
// counts as restored. Main thread only.
class StoreIAPManager : public IIAPManagerComponent, public Platform::IStoreListener {
public:
    static constexpr const char* UNAVAILABLE_PRICE_STRING = "Unavailable";
    static constexpr int INITIALIZE_PRODUCT_TIMEOUT_MS = 5000;
    static constexpr float PURCHASE_LOCK_SECONDS = 60.0f;
    static constexpr const char* CUMULATIVE_PURCHASES = "cumulative_purchases";
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // A null service or analytics is refused (ArgumentNullException). The clock measures the
    // start-up time-out (the steady clock unless given).
    StoreIAPManager(std::shared_ptr<IShopAnalytics> analytics, std::shared_ptr<Platform::IStoreService> service,
                    KVKit::StoreName store, KVKit::ITimerFactory& timers, Clock clock = nullptr);
    ~StoreIAPManager() override;

    // IStoreListener
    void OnInitializeFailed(Platform::InitializationFailureReason reason) override;
    Platform::PurchaseProcessingResult ProcessPurchase(const Platform::StoreProduct& purchasedProduct) override;
    void OnPurchaseFailed(const Platform::StoreProduct& product, Platform::PurchaseFailureReason reason) override;
    void OnInitialized(Platform::IStoreController& storeController,
                       Platform::IExtensionProvider& storeExtensions) override;

    // IIAPManager
    std::string GetProductLocalizedPrice(const KVProduct& product) override;
    bool IsProductAvailable(const KVProduct& product) override;
    void RestorePurchases(std::function<void(bool)> callback) override;
    void BuyProduct(const std::string& productName) override;
    void InitializeProducts(const std::vector<std::shared_ptr<KVProductProtected>>& products) override;
    std::optional<Platform::StoreProduct> GetNativeProduct(const KVProduct& product) override;
    bool StoreInitialized() const override { return controller_ && extensions_; }
    bool TimeoutInitializing() const override;

    // IKVAppComponent: the module is ready at once; the shop waits for the store.
    void Initialize() override;
    void Shutdown() override {}
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return true; }

    bool PurchaseInProgress() const { return !currentTransactionId_.empty(); }
    const std::optional<IAPStore>& Store() const { return iapStore_; }

private:
    void InitializeStore();
    bool AlreadyOwnsProduct(const std::string& productName) const;
    void FailPurchase(const std::string& productName, Platform::PurchaseFailureReason reason,
                      const std::string& message);
    void EndPurchaseLock();
    void LockTimeout(const std::string& productName);
    void SendPurchaseAnalytics(bool valid, const Platform::StoreProduct& product, const std::string& transactionId,
                               bool productFromRestore);
    bool RestoreProduct(KVProductProtected& product);

    std::shared_ptr<IShopAnalytics> shopAnalytics_;
    std::shared_ptr<Platform::IStoreService> service_;
    KVKit::StoreName storeType_;
    KVKit::ITimerFactory& timers_;
    Clock clock_;
    Platform::IStoreController* controller_ = nullptr;    // the service's, set when it started
    Platform::IExtensionProvider* extensions_ = nullptr;  // the service's, set when it started
    std::optional<IAPStore> iapStore_;
    std::shared_ptr<KVKit::ITimer> purchaseTimer_;
    std::string currentTransactionId_;
    std::string currentProductName_;
    std::optional<std::chrono::steady_clock::time_point> initializeProductStartTime_;
};

}  // namespace Quintara::Economy

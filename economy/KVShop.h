#pragma once
#include <memory>

#include "economy/analytics/IShopAnalytics.h"
#include "economy/credits/CreditManager.h"
#include "economy/credits/DevTools.h"
#include "economy/credits/ICredits.h"
#include "economy/store/IIAPManager.h"
#include "economy/store/IShop.h"
#include "framework/app/IKVAppComponent.h"
#include "platform/store/StoreService.h"

namespace KVKit {
class KVAppLifecycleManager;
class IRemoteConfig;
}  // namespace KVKit

namespace Quintara::Economy {

// The shop library's wiring. This edition builds the credit side only: the shop analytics, the
// credit store and the developer tools; the start-up creates no shop manager and no store purchase
// manager, so Shop() and IAP() stay empty. A start-up that sells would create, in this order, the
// analytics, the credits, the store purchase manager and the shop, so that the store's descriptor
// is built before the shop registers its catalogue with it.
class KVShop {
public:
    // The shop library's start-up hook, run at the end of the framework's module creation:
    // InitializeCreditsOnly.
    static void Initialize(KVKit::KVAppLifecycleManager& lifecycleManager);
    // The shop analytics, then the credit store (made and registered as a module once: later calls
    // keep the one made), then new developer tools over it.
    static void InitializeCreditsOnly(KVKit::KVAppLifecycleManager& lifecycleManager);
    // The one kept, or a new ShopAnalytics over the analytics facade.
    static std::shared_ptr<IShopAnalytics> CreateShopAnalytics();
    // The credit store already made (nothing when Credits is another store), or a new one over the
    // framework's object serializer and timers, registered with the lifecycle manager.
    static std::shared_ptr<CreditManager> CreateCredits(KVKit::KVAppLifecycleManager& lifecycleManager,
                                                        KVKit::IRemoteConfig* remoteConfig,
                                                        std::shared_ptr<IShopAnalytics> shopAnalytics);

    // The store purchase manager already made (nothing when IAP is not a module), or a new one
    // over the store service (the Linux one, which has no store, when none is given), registered.
    static std::shared_ptr<IIAPManagerComponent> CreateIAPManager(
        KVKit::KVAppLifecycleManager& lifecycleManager, std::shared_ptr<IShopAnalytics> shopAnalytics,
        std::shared_ptr<Platform::IStoreService> storeService = nullptr);
    // Unless a shop exists: a new shop manager over the two, registered and kept as Shop().
    static void CreateShop(KVKit::KVAppLifecycleManager& lifecycleManager, std::shared_ptr<IIAPManager> iapManager,
                           std::shared_ptr<ICredits> creditsManager);

    // The credit store; empty until the hook has run.
    static std::shared_ptr<ICredits> Credits() { return credits_; }
    static std::shared_ptr<DevTools> GetDevTools() { return devTools_; }
    // The shop and the store purchase manager; empty in this edition.
    static std::shared_ptr<IShop> Shop() { return shop_; }
    static std::shared_ptr<IIAPManager> IAP() { return iap_; }
    // Installs a credit store (tests); null forgets every property.
    static void SetCreditsForTesting(std::shared_ptr<ICredits> credits) { credits_ = std::move(credits); }
    static void SetShopForTesting(std::shared_ptr<IShop> shop) { shop_ = std::move(shop); }
    static void SetIAPForTesting(std::shared_ptr<IIAPManager> iap) { iap_ = std::move(iap); }
    static void ResetForTesting();

private:
    static inline std::shared_ptr<ICredits> credits_;
    static inline std::shared_ptr<DevTools> devTools_;
    static inline std::shared_ptr<IShopAnalytics> shopAnalytics_;
    static inline std::shared_ptr<IShop> shop_;
    static inline std::shared_ptr<IIAPManager> iap_;
};

}  // namespace Quintara::Economy

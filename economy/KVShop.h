#pragma once
#include <memory>

#include "economy/analytics/IShopAnalytics.h"
#include "economy/credits/CreditManager.h"
#include "economy/credits/DevTools.h"
#include "economy/credits/ICredits.h"
#include "framework/app/IKVAppComponent.h"

namespace KVKit {
class KVAppLifecycleManager;
class IRemoteConfig;
}  // namespace KVKit

namespace Quintara::Economy {

// The shop library's wiring. This edition builds the credit side only: the shop analytics, the
// credit store and the developer tools; there is no shop manager and no store purchase manager.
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

    // The credit store; empty until the hook has run.
    static std::shared_ptr<ICredits> Credits() { return credits_; }
    static std::shared_ptr<DevTools> GetDevTools() { return devTools_; }
    // Installs a credit store (tests); null forgets every property.
    static void SetCreditsForTesting(std::shared_ptr<ICredits> credits) { credits_ = std::move(credits); }
    static void ResetForTesting();

private:
    static inline std::shared_ptr<ICredits> credits_;
    static inline std::shared_ptr<DevTools> devTools_;
    static inline std::shared_ptr<IShopAnalytics> shopAnalytics_;
};

}  // namespace Quintara::Economy

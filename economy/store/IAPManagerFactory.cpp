/*
 * Creates the purchase manager over the store service, passing on the store that the build
 * configuration names.
 */
#include "economy/store/IAPManagerFactory.h"

#include "economy/store/StoreIAPManager.h"

namespace Quintara::Economy {

std::shared_ptr<IIAPManagerComponent> IAPManagerFactory::Create(std::shared_ptr<IShopAnalytics> shopAnalytics,
                                                                std::shared_ptr<Platform::IStoreService> storeService,
                                                                KVKit::ITimerFactory& timers) {
    // Google is the fallback: it stays in place when reading the build configuration throws, so
    // creation still goes on.
    KVKit::StoreName store = KVKit::StoreName::Google;
    try {
        store = KVKit::BuildConfig::Get().Store();
    } catch (const std::exception&) {}
    return std::make_shared<StoreIAPManager>(std::move(shopAnalytics), std::move(storeService), store, timers);
}

}  // namespace Quintara::Economy

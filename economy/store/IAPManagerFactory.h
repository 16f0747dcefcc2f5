#pragma once
#include <memory>

#include "economy/analytics/IShopAnalytics.h"
#include "economy/store/IIAPManager.h"
#include "framework/time/ITimerFactory.h"
#include "platform/store/StoreService.h"

namespace Quintara::Economy {

// Makes the store purchase manager: always the one over the store service, whatever the build
// configuration's dummy-store flag says, so no build grants purchases without a store.
struct IAPManagerFactory {
    static std::shared_ptr<IIAPManagerComponent> Create(std::shared_ptr<IShopAnalytics> shopAnalytics,
                                                        std::shared_ptr<Platform::IStoreService> storeService,
                                                        KVKit::ITimerFactory& timers);
};

}  // namespace Quintara::Economy

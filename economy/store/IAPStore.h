#pragma once
#include <optional>
#include <string>

#include "framework/app/BuildConfig.h"
#include "platform/store/StoreService.h"

namespace Quintara::Economy {

// The store a build sells through: the store service's name of it, its purchasing module and the
// build configuration's store.
struct IAPStore {
    IAPStore(std::string storeName, std::optional<Platform::PurchasingModule> purchasingModule, KVKit::StoreName type)
        : StoreName(std::move(storeName)), PurchasingModule(std::move(purchasingModule)), Type(type) {}
    std::string StoreName;
    std::optional<Platform::PurchasingModule> PurchasingModule;
    KVKit::StoreName Type;
};

}  // namespace Quintara::Economy

/*
 * Reports a store purchase to the marketing SDK from the store's own record of the product. The
 * overload taking a name looks the product up in the shop and passes it to the one taking a
 * product, which asks for the SDK first and the record second.
 */
#include "economy/shop/MarketingPurchase.h"

#include <exception>

#include "economy/KVShop.h"
#include "economy/store/IIAPManager.h"
#include "economy/store/IShop.h"
#include "economy/store/KVProduct.h"
#include "engine/core/Debug.h"
#include "startup/services/GameServices.h"

namespace Quintara::Economy {

void MarketingPurchase::Record(const KVProduct& product, Platform::MarketingPurchaseKind kind) {
    auto sdk = ServiceLocator::GameServices::GetService<Platform::IMarketingSdk>();
    if (!sdk) return;
    const auto iap = KVShop::IAP();
    // Without a store manager there is no record either, so both cases end in the same warning.
    const auto record = iap ? iap->GetNativeProduct(product) : std::nullopt;
    if (!record) {
        Engine::Debug::LogWarning("[MarketingPurchase] No store record of " + product.Name + " to tell");
        return;
    }
    try {
        sdk->RecordPurchase(*record, kind);
    } catch (const std::exception& error) {
        Engine::Debug::LogError("[MarketingPurchase] The marketing SDK failed on " + product.Name + ": " +
                                error.what());
    }
}

void MarketingPurchase::Record(const std::string& productName, Platform::MarketingPurchaseKind kind) {
    const auto shop = KVShop::Shop();
    // A missing shop and an unknown name both give a null product, and neither is logged.
    if (const auto product = shop ? shop->GetProduct(productName) : nullptr) Record(*product, kind);
}

}  // namespace Quintara::Economy

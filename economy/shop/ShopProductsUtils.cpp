/*
 * Walks the non-consumable products and, for those bought but no longer owned, sets the credits
 * that RestoredCredits::Missing reports.
 */
#include "economy/shop/ShopProductsUtils.h"

#include "economy/CreditsReasons.h"
#include "economy/KVShop.h"
#include "economy/shop/ShopProductIds.h"
#include "economy/store/RestoredCredits.h"
#include "engine/core/Debug.h"

namespace Quintara::Economy {

bool ShopProductsUtils::RestoreProducts() {
    const auto shop = KVShop::Shop();
    const auto credits = KVShop::Credits();
    if (!shop || !shop->IsInitialized() || !credits) {
        Engine::Debug::LogError("Shop is not initialized!");
        return false;
    }
    bool restored = false;
    for (const char* id : ShopProductIds::NonConsumableProducts) {
        const auto product = shop->GetProduct(id);
        // The null test must come first. Products never bought, or still owned, are left alone.
        if (!product || !product->AlreadyBought() || product->AlreadyOwns()) continue;
        for (const auto& [name, amount] : RestoredCredits::Missing(*credits, product->CreditsToReceive())) {
            credits->SetCredits(name, amount, CreditsReasons::RestorePurchase);
            // Set per credit, so a bought product with nothing missing does not count as restored.
            restored = true;
        }
    }
    return restored;
}

}  // namespace Quintara::Economy

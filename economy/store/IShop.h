#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/store/IIAPManager.h"
#include "economy/store/KVProduct.h"
#include "framework/async/Promise.h"

namespace Quintara::Economy {

// The shop library's shop: the catalogue, purchases with credits and through the store.
class IShop {
public:
    virtual ~IShop() = default;
    virtual bool IsInitialized() const = 0;
    // Every catalogue product, in catalogue order.
    virtual std::vector<std::shared_ptr<KVProductProtected>> Products() const = 0;
    virtual std::vector<std::shared_ptr<KVProductProtected>> PurchasableProducts() const = 0;
    virtual std::vector<std::shared_ptr<KVProductProtected>> UnpurchasableProducts() const = 0;
    virtual bool BuyWithCredits(KVProductProtected& product, const KVProductPrice& paymentMethod) = 0;
    // One store purchase at a time: a second one before the first answered is refused
    // (InvalidOperationException "Cannot buy a product with an ongoing purchase").
    virtual void BuyWithIAP(const KVProduct& product, IAPPurchaseCompleted callback) = 0;
    virtual std::shared_ptr<KVProductProtected> GetProduct(const std::string& name) const = 0;
    virtual bool IsProductAvailable(const std::string& productName) const = 0;
    // Resolved, or rejected with KVException "Restore failed".
    virtual KVKit::Promise<void> RestorePurchases() = 0;
    // The store's record of a subscription product, nothing for another product.
    virtual std::optional<Platform::StoreProduct> GetSubscriptionInfo(const std::string& name) const = 0;
};

}  // namespace Quintara::Economy

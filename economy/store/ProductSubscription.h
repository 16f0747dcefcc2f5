#pragma once
#include <memory>
#include <optional>

#include "economy/store/IIAPManager.h"
#include "economy/store/KVProduct.h"

namespace Quintara::Economy {

// A store subscription; purchasable unless it runs now (the store's record with a receipt says so).
class ProductSubscription : public KVProductProtected {
public:
    // A null manager is refused (ArgumentNullException "iapManager").
    ProductSubscription(const KVProductConfigEntry* config, int purchaseCount, KVKit::StoreName store,
                        std::shared_ptr<IIAPManager> manager);
    Platform::StoreProductType StoreProductType() const override { return Platform::StoreProductType::Subscription; }
    // The store's record of it.
    std::optional<Platform::StoreProduct> Product() const { return iapManager_->GetNativeProduct(*this); }
    bool IsActive() const;

protected:
    bool IsPurchasableImplementation() const override { return !IsActive(); }

private:
    std::shared_ptr<IIAPManager> iapManager_;
};

}  // namespace Quintara::Economy

#pragma once
#include "economy/store/KVProduct.h"

namespace Quintara::Economy {

// A product bought once; it cannot be bought while its credits are held.
class ProductNonConsumable : public KVProductProtected {
public:
    using KVProductProtected::KVProductProtected;
    Platform::StoreProductType StoreProductType() const override { return Platform::StoreProductType::NonConsumable; }

protected:
    bool IsPurchasableImplementation() const override { return PurchaseCount <= 0 && !AlreadyOwns(); }
};

}  // namespace Quintara::Economy

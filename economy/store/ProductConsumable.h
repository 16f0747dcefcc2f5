#pragma once
#include "economy/store/KVProduct.h"

namespace Quintara::Economy {

// A product bought again and again (coin packs).
class ProductConsumable : public KVProductProtected {
public:
    using KVProductProtected::KVProductProtected;
    Platform::StoreProductType StoreProductType() const override { return Platform::StoreProductType::Consumable; }

protected:
    bool IsPurchasableImplementation() const override { return true; }
};

}  // namespace Quintara::Economy

/*
 * Builds an IAPStore from one chosen store type, from which both the service's store name and the
 * purchasing module are derived. The type must be set before Build, which throws otherwise.
 */
#include "economy/store/IAPStoreBuilder.h"

#include "framework/errors/InvalidOperationException.h"

namespace Quintara::Economy {

IAPStore IAPStoreBuilder::Build() const {
    if (!storeType_)
        throw KVKit::InvalidOperationException("[" + std::string(CLASS_NAME) +
                                               "] must set up store type before building a store");
    return IAPStore(StoreNameOf(*storeType_), GetPurchasingModule(*storeType_), *storeType_);
}

std::string IAPStoreBuilder::StoreNameOf(KVKit::StoreName type) {
    switch (type) {
        case KVKit::StoreName::Google:
            return Platform::StoreNames::GooglePlay;
        case KVKit::StoreName::Apple:
            return Platform::StoreNames::AppleAppStore;
        case KVKit::StoreName::Amazon:
            return Platform::StoreNames::AmazonAppStore;
    }
    // Reached only by a value outside the three enumerators, which gets an empty name.
    return {};
}

Platform::PurchasingModule IAPStoreBuilder::GetPurchasingModule(KVKit::StoreName type) {
    // Amazon has its own module; Google and Apple share "Standard".
    if (type == KVKit::StoreName::Amazon) return {Platform::StoreNames::AmazonAppStore};
    return {"Standard"};
}

}  // namespace Quintara::Economy

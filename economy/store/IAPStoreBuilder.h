#pragma once
#include <optional>
#include <string>

#include "economy/store/IAPStore.h"

namespace Quintara::Economy {

// Builds the store descriptor of a build's store.
class IAPStoreBuilder {
public:
    static constexpr const char* CLASS_NAME = "IAPStoreBuilder";
    IAPStoreBuilder& SetStoreType(KVKit::StoreName type) {
        storeType_ = type;
        return *this;
    }
    // Without a store type: InvalidOperationException
    // "[IAPStoreBuilder] must set up store type before building a store".
    IAPStore Build() const;
    // The store service's name of the store, empty for another value.
    static std::string StoreNameOf(KVKit::StoreName type);
    // Amazon: the standard module set to the Amazon Appstore; any other store: the standard module.
    static Platform::PurchasingModule GetPurchasingModule(KVKit::StoreName type);

private:
    std::optional<KVKit::StoreName> storeType_;
};

}  // namespace Quintara::Economy

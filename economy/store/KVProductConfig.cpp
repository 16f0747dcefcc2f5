/*
 * Picks a product's store id: the one of the given store, or of the build's store when none is
 * given, with the default id standing in for an empty one.
 */
#include "economy/store/KVProductConfig.h"

namespace Quintara::Economy {

std::string KVProductConfigStoreInfo::NativeStoreID(KVKit::StoreName store) const {
    switch (store) {
        case KVKit::StoreName::Google:
            return GoogleStoreID;
        case KVKit::StoreName::Apple:
            return AppleStoreID;
        case KVKit::StoreName::Amazon:
            return AmazonStoreID;
    }
    // Reached for a value outside the enum; the empty id then makes GetStoreID answer with the
    // default one.
    return {};
}

std::string KVProductConfigStoreInfo::NativeStoreID() const { return NativeStoreID(KVKit::BuildConfig::Get().Store()); }

std::string KVProductConfigStoreInfo::GetStoreID(KVKit::StoreName store) const {
    auto id = NativeStoreID(store);
    return id.empty() ? DefaultStoreID : id;
}

std::string KVProductConfigStoreInfo::GetStoreID() const { return GetStoreID(KVKit::BuildConfig::Get().Store()); }

}  // namespace Quintara::Economy

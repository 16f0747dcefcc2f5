#pragma once
#include <string>
#include <vector>

#include "economy/credits/KVCreditConfig.h"
#include "framework/app/BuildConfig.h"

namespace Quintara::Economy {

// How a catalogue product is used up.
enum class KVProductType { KVConsumable = 0, KVNonConsumable = 1, KVSubscription = 2 };

// One way to pay for a product with credits.
struct KVCreditBundle {
    std::vector<KVSerialCredit> credits;
};

// A product's ids in the stores.
struct KVProductConfigStoreInfo {
    std::string DefaultStoreID;
    std::string AppleStoreID;
    std::string AmazonStoreID;
    std::string GoogleStoreID;

    // The id of the given store (the build configuration's unless said).
    std::string NativeStoreID(KVKit::StoreName store) const;
    std::string NativeStoreID() const;
    // The native id unless it is empty, else the default one.
    std::string GetStoreID(KVKit::StoreName store) const;
    std::string GetStoreID() const;
};

// One catalogue entry of a product configuration asset.
struct KVProductConfigEntry {
    KVProductType productType = KVProductType::KVConsumable;
    std::string Name;
    std::vector<KVCreditBundle> paymentMethods;
    std::vector<KVSerialCredit> creditsToReceive;
    std::vector<KVSerialCredit> bonusToReceive;
    std::vector<std::string> requiredSubscriptions;
    KVProductConfigStoreInfo storeInfo;
    bool hidden = false;
    bool isIap = false;
    bool unfolded = false;
    bool specificStoreInfo = false;
};

// A product configuration asset.
struct KVProductConfig {
    std::vector<KVProductConfigEntry> products;
};

}  // namespace Quintara::Economy

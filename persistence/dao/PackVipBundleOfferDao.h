#pragma once
#include <string>

#include "framework/time/DateTime.h"
#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

enum class PackVipBundleOfferState {
    Inactive = 0,
    Active = 1,
    Expired = 2,
    EndedByPackIap = 3,
    EndedByAnotherOffer = 4,
    EndedByVipIap = 5
};

// One row per pack-VIP bundle offer, keyed by the package whose completion started it.
class PackVipBundleOfferDao {
public:
    std::string TriggerPackId;
    std::string BundleID;
    KVKit::DateTime ExpireDate;
    PackVipBundleOfferState State = PackVipBundleOfferState::Inactive;

    static const TableInfo& Table();
};

}  // namespace Quintara::Persistence

/*
 * Maps a bundle offer to its table, with the triggering package as key rather than the bundle. One
 * package therefore identifies at most one offer row, while several rows may name the same
 * BundleID.
 */
#include "persistence/dao/PackVipBundleOfferDao.h"

namespace Quintara::Persistence {

const TableInfo& PackVipBundleOfferDao::Table() {
    static const auto table = Persistence::Table<PackVipBundleOfferDao>("PackVipBundleOfferDao",
                                                                        "Quintara::Persistence::PackVipBundleOfferDao")
                                  .PrimaryKey("TriggerPackId", &PackVipBundleOfferDao::TriggerPackId)
                                  .Column("BundleID", &PackVipBundleOfferDao::BundleID)
                                  .Column("ExpireDate", &PackVipBundleOfferDao::ExpireDate)
                                  .Column("State", &PackVipBundleOfferDao::State);
    return table;
}

}  // namespace Quintara::Persistence

/*
 * Describes a table with an integer key and two timestamp columns; the description is a
 * function-local static, built on the first call and shared by later ones.
 */
#include "persistence/dao/VipLifetimeOfferDao.h"

namespace Quintara::Persistence {

const TableInfo& VipLifetimeOfferDao::Table() {
    static const auto table =
        Persistence::Table<VipLifetimeOfferDao>("VipLifetimeOfferDao", "Quintara::Persistence::VipLifetimeOfferDao")
            .PrimaryKey("Id", &VipLifetimeOfferDao::Id)
            .Column("conditionsMetTimestamp", &VipLifetimeOfferDao::conditionsMetTimestamp)
            .Column("offerStartedTimestamp", &VipLifetimeOfferDao::offerStartedTimestamp);
    return table;
}

}  // namespace Quintara::Persistence

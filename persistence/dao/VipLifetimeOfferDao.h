#pragma once
#include <string>

#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

// The lifetime-VIP discount offer; one row, made with Id 1 when the table is empty.
class VipLifetimeOfferDao {
public:
    int Id = 0;
    int conditionsMetTimestamp = 0;
    int offerStartedTimestamp = 0;

    static const TableInfo& Table();
};

}  // namespace Quintara::Persistence

#pragma once
#include <cstdint>
#include <string>

#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

// The lifetime-VIP discount offer; one row, made with Id 1 when the table is empty.
class VipLifetimeOfferDao {
public:
    int Id = 0;
    // Unix seconds, 64-bit so that no moment after 2038 wraps; 0 = not yet.
    std::int64_t conditionsMetTimestamp = 0;
    std::int64_t offerStartedTimestamp = 0;

    static const TableInfo& Table();
};

}  // namespace Quintara::Persistence

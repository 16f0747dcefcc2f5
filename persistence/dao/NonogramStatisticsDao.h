#pragma once
#include <string>

#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

// Play statistics kept across levels; one row whose Id is always UniqueId.
class NonogramStatisticsDao {
public:
    int Id = 0;
    int CrossUsageCounter = 0;
    int FirstGameDateTimespan = 0;
    int LastConsecutiveDayLogged = 0;
    static constexpr int UniqueId = 1;

    // A fresh, unsaved row: nothing counted, first played at the given moment (Unix seconds, UTC).
    static NonogramStatisticsDao Create(int nowUnixSeconds);

    static const TableInfo& Table();
};

}  // namespace Quintara::Persistence

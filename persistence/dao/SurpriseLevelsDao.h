#pragma once
#include <optional>

#include "framework/time/DateTime.h"
#include "persistence/sql/IDatabase.h"

namespace Quintara::Persistence {

// One row per day on which the surprise-level feature was used; Id is the date as yyyyMMdd.
class SurpriseLevelsDao {
public:
    int Id = 0;

    static const TableInfo& Table();

    static int GetIdFromDate(const KVKit::DateTime& date);
    static std::optional<SurpriseLevelsDao> LoadDaoForDate(IDatabase& database, const KVKit::DateTime& date);
    static void SaveDaoForDate(IDatabase& database, const KVKit::DateTime& date);
};

}  // namespace Quintara::Persistence

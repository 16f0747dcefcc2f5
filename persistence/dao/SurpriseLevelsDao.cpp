/*
 * Marks days in a table whose integer key is computed from the date. Loading and saving use the
 * same conversion, so different times of one day share a row.
 */
#include "persistence/dao/SurpriseLevelsDao.h"

#include <string>

namespace Quintara::Persistence {

const TableInfo& SurpriseLevelsDao::Table() {
    static const auto table =
        Persistence::Table<SurpriseLevelsDao>("SurpriseLevelsDao", "Quintara::Persistence::SurpriseLevelsDao")
            .PrimaryKey("Id", &SurpriseLevelsDao::Id);
    return table;
}

int SurpriseLevelsDao::GetIdFromDate(const KVKit::DateTime& date) {
    // Two decimal digits each for month and day keep keys distinct and in calendar order: 31 July
    // 2020 gives 20200000 + 700 + 31 = 20200731.
    return date.Year * 10000 + date.Month * 100 + date.Day;
}

std::optional<SurpriseLevelsDao> SurpriseLevelsDao::LoadDaoForDate(IDatabase& database, const KVKit::DateTime& date) {
    // The id is a number computed here, yet it still travels as a bound value.
    auto rows = database.ReadQuery<SurpriseLevelsDao>("SELECT * FROM SurpriseLevelsDao WHERE Id=?", "{0}",
                                                      {GetIdFromDate(date)});
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

void SurpriseLevelsDao::SaveDaoForDate(IDatabase& database, const KVKit::DateTime& date) {
    SurpriseLevelsDao row;
    row.Id = GetIdFromDate(date);
    database.InsertData(row);
}

}  // namespace Quintara::Persistence

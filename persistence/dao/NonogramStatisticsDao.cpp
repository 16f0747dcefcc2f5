/*
 * Maps the play statistics to their table and creates the starting row. Create only fills an
 * object in memory; saving it is left to the caller.
 */
#include "persistence/dao/NonogramStatisticsDao.h"

namespace Quintara::Persistence {

const TableInfo& NonogramStatisticsDao::Table() {
    static const auto table = Persistence::Table<NonogramStatisticsDao>("NonogramStatisticsDao",
                                                                        "Quintara::Persistence::NonogramStatisticsDao")
                                  .PrimaryKey("Id", &NonogramStatisticsDao::Id)
                                  .Column("CrossUsageCounter", &NonogramStatisticsDao::CrossUsageCounter)
                                  .Column("FirstGameDateTimespan", &NonogramStatisticsDao::FirstGameDateTimespan)
                                  .Column("LastConsecutiveDayLogged", &NonogramStatisticsDao::LastConsecutiveDayLogged);
    return table;
}

NonogramStatisticsDao NonogramStatisticsDao::Create(int nowUnixSeconds) {
    NonogramStatisticsDao row;
    // The member's default is 0, so the key must be set here for the row to be the single shared
    // one. The other counters keep their zero defaults.
    row.Id = UniqueId;
    row.FirstGameDateTimespan = nowUnixSeconds;
    return row;
}

}  // namespace Quintara::Persistence

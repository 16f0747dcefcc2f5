/*
 * Describes a table whose only column is its text key, so a row's existence is all it records.
 */
#include "persistence/dao/DailyBoughtDao.h"

namespace Quintara::Persistence {

const TableInfo& DailyBoughtDao::Table() {
    static const auto table =
        Persistence::Table<DailyBoughtDao>("DailyBoughtDao", "Quintara::Persistence::DailyBoughtDao")
            .PrimaryKey("Id", &DailyBoughtDao::Id);
    return table;
}

}  // namespace Quintara::Persistence

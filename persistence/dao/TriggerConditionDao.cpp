/*
 * Builds the table description once, on first use, with the key as its only column.
 */
#include "persistence/dao/TriggerConditionDao.h"

namespace Quintara::Persistence {

const TableInfo& TriggerConditionDao::Table() {
    static const auto table =
        Persistence::Table<TriggerConditionDao>("TriggerConditionDao", "Quintara::Persistence::TriggerConditionDao")
            .PrimaryKey("Id", &TriggerConditionDao::Id);
    return table;
}

}  // namespace Quintara::Persistence

/*
 * Maps the older generation's rows to a class named differently from its table.
 */
#include "persistence/dao/PersistenceDao.h"

namespace Quintara::Persistence::KVLegacyDao {

const TableInfo& PersistenceDao::Table() {
    // The table is FileFields, and the lower-case column names must match that existing table, so
    // renaming them would break reading.
    static const auto table = Persistence::Table<PersistenceDao>("FileFields", "KVLegacyDao::PersistenceDao")
                                  .PrimaryKey("id", &PersistenceDao::id)
                                  .Column("file_name", &PersistenceDao::file_name)
                                  .Column("field_name", &PersistenceDao::field_name)
                                  .Column("content", &PersistenceDao::content);
    return table;
}

}  // namespace Quintara::Persistence::KVLegacyDao

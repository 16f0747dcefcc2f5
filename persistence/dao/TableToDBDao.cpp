/*
 * Ties the three members to their columns. The description is built on the first call to Table(),
 * and later calls return the same object.
 */
#include "persistence/dao/TableToDBDao.h"

namespace Quintara::Persistence::KVLegacyDao {

const TableInfo& TableToDBDao::Table() {
    static const auto table = Persistence::Table<TableToDBDao>("tabletodb", "KVLegacyDao::TableToDBDao")
                                  .PrimaryKey("id", &TableToDBDao::id)
                                  .Column("file", &TableToDBDao::file)
                                  .Column("content", &TableToDBDao::content);
    return table;
}

}  // namespace Quintara::Persistence::KVLegacyDao

/*
 * Maps a news entry to a table with its text Id as key and the claimed flag as the only other
 * column.
 */
#include "persistence/dao/NewsEntryDao.h"

namespace Quintara::Persistence {

const TableInfo& NewsEntryDao::Table() {
    static const auto table = Persistence::Table<NewsEntryDao>("NewsEntryDao", "Quintara::Persistence::NewsEntryDao")
                                  .PrimaryKey("Id", &NewsEntryDao::Id)
                                  .Column("Claimed", &NewsEntryDao::Claimed);
    return table;
}

}  // namespace Quintara::Persistence

/*
 * Describes a two-column table with a text key; the description is built on the first call and
 * reused after that.
 */
#include "persistence/files/KVObjectToDisk.h"

namespace Quintara::Persistence {

const TableInfo& KVObjectToDisk::Table() {
    static const auto table = Persistence::Table<KVObjectToDisk>("KVObjectToDisk", "KVKit::KVObjectToDisk")
                                  .PrimaryKey("id", &KVObjectToDisk::id)
                                  .Column("data", &KVObjectToDisk::data);
    return table;
}

}  // namespace Quintara::Persistence

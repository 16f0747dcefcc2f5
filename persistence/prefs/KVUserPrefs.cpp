/*
 * Maps a preference to its table, keyed by id, with the JSON text and the type name as further
 * columns. The mapping is built once, on the first Table call, and later calls share it.
 */
#include "persistence/prefs/KVUserPrefs.h"

namespace Quintara::Persistence {

const TableInfo& KVUserPrefs::Table() {
    static const auto table = Persistence::Table<KVUserPrefs>("KVUserPrefs", "KVKit::KVUserPrefs")
                                  .PrimaryKey("id", &KVUserPrefs::id)
                                  .Column("data", &KVUserPrefs::data)
                                  .Column("objectFullNameType", &KVUserPrefs::objectFullNameType);
    return table;
}

std::string KVUserPrefs::ToString() const { return "[KVUserPrefs] (" + objectFullNameType + ") " + id + "  = " + data; }

}  // namespace Quintara::Persistence

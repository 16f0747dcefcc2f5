#include "persistence/files/KVObjectToDisk.h"

namespace KVKit {

const Quintara::Persistence::TableInfo& KVObjectToDisk::Table() {
    static const auto table = Quintara::Persistence::Table<KVObjectToDisk>("KVObjectToDisk", "KVKit::KVObjectToDisk")
                                  .PrimaryKey("id", &KVObjectToDisk::id)
                                  .Column("data", &KVObjectToDisk::data);
    return table;
}

}  // namespace KVKit

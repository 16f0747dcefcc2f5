#pragma once
#include <string>

#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

// A whole object stored as JSON text under a key.
class KVObjectToDisk {
public:
    std::string id;
    std::string data;

    static const TableInfo& Table();
};

}  // namespace Quintara::Persistence

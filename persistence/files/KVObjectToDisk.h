#pragma once
#include <string>

#include "persistence/sql/TableInfo.h"

namespace KVKit {

// A whole object stored as JSON text under a key.
class KVObjectToDisk {
public:
    std::string id;
    std::string data;

    static const Quintara::Persistence::TableInfo& Table();
};

}  // namespace KVKit

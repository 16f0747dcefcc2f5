#pragma once
#include <string>

#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence::KVLegacyDao {

// A row of the previous app generation's table FileFields (read only, by the migration).
class PersistenceDao {
public:
    int id = 0;
    std::string file_name;
    std::string field_name;
    std::string content;

    static const TableInfo& Table();
};

}  // namespace Quintara::Persistence::KVLegacyDao

#pragma once
#include <string>

#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence::KVLegacyDao {

// A row of the previous app generation's table tabletodb: a JSON file's name and its text.
class TableToDBDao {
public:
    int id = 0;
    std::string file;
    std::string content;

    static const TableInfo& Table();
};

}  // namespace Quintara::Persistence::KVLegacyDao

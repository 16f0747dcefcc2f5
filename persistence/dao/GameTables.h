#pragma once
#include <vector>

#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

// The sixteen row types of the game database, in the order their tables are created.
class GameTables {
public:
    static std::vector<const TableInfo*> All();
};

}  // namespace Quintara::Persistence

#pragma once
#include <string>

#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

// The stored row of a game-trigger condition. Only Id is stored; the progress members live in memory.
class TriggerConditionDao {
public:
    int Id = 0;
    // In memory only, not columns.
    int currentProgress = 0;
    int targetProgress = 0;

    static const TableInfo& Table();
};

}  // namespace Quintara::Persistence

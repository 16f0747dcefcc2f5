#pragma once
#include <string>

#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

// One news entry the player met, and whether its reward was claimed.
class NewsEntryDao {
public:
    std::string Id;
    bool Claimed = false;

    static const TableInfo& Table();
};

}  // namespace Quintara::Persistence

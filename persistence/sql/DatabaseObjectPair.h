#pragma once
#include <any>
#include <memory>

#include "persistence/sql/IDatabase.h"

namespace Quintara::Persistence {

// A row waiting to be inserted, with the database it goes to.
struct DatabaseObjectPair {
    std::shared_ptr<IDatabase> Database;
    std::any Object;
};

}  // namespace Quintara::Persistence

#pragma once
#include <string>

#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

// A bought daily level of the previous generation, keyed by its date text (year-month-day).
class DailyBoughtDao {
public:
    std::string Id;

    static const TableInfo& Table();
};

}  // namespace Quintara::Persistence

#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/sql/SqlValue.h"
#include "persistence/sql/SqliteConnection.h"
#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

// The row-object mapper: turns a TableInfo and a row object into SQL on one connection. Values
// always travel as bound parameters; only identifiers from TableInfo are written into SQL.
// Every operation throws SqliteError; transactions are the caller's business.
class ObjectMapper {
public:
    // Creates the table when missing, otherwise adds the columns it lacks (never drops any).
    static void CreateOrExtendTable(SqliteConnection& connection, const TableInfo& table);
    static bool HasTable(SqliteConnection& connection, const std::string& name);
    static void InsertOrReplace(SqliteConnection& connection, const TableInfo& table, const void* row);
    // Deletes the row with the row's primary key; a table without one cannot delete by row.
    static void DeleteByKey(SqliteConnection& connection, const TableInfo& table, const void* row);
    static void DeleteAll(SqliteConnection& connection, const TableInfo& table);
    // Runs a statement with its arguments and calls onRow for each result row; returns the
    // number of rows the statement changed.
    static int Run(SqliteConnection& connection, std::string_view sql, const std::vector<SqlValue>& args,
                   const std::function<void(const SqliteStatement&)>& onRow);
};

}  // namespace Quintara::Persistence

/*
 * Turns table descriptions and untyped row pointers into SQL on the connection passed in, keeping
 * no state of its own. Row writes and the table check borrow statements from the connection's
 * cache and reset them after use, while schema changes and DeleteAll go through Execute. Run takes
 * arbitrary SQL and falls back to a private statement when the cache cannot supply one.
 */
#include "persistence/sql/ObjectMapper.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace Quintara::Persistence {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

void ObjectMapper::CreateOrExtendTable(SqliteConnection& connection, const TableInfo& table) {
    connection.Execute(table.CreateTableSql());
    // Names are compared in lower case because SQLite ignores ASCII case in column names: adding
    // "Id" to a table that has "id" would fail as a duplicate.
    std::set<std::string> existing;
    auto info = connection.Prepare("pragma table_info(" + TableInfo::Quote(table.Name()) + ")");
    while (info->Step()) existing.insert(Lower(info->GetText(1)));
    for (const auto& column : table.Columns()) {
        if (!existing.count(Lower(column.Name))) connection.Execute(table.AddColumnSql(column));
    }
}

bool ObjectMapper::HasTable(SqliteConnection& connection, const std::string& name) {
    auto& info = connection.Cached("select count(*) from pragma_table_info(?)");
    info.BindText(1, name);
    const bool has = info.Step() && info.GetInt64(0) > 0;
    info.Reset();
    return has;
}

void ObjectMapper::InsertOrReplace(SqliteConnection& connection, const TableInfo& table, const void* row) {
    auto& statement = connection.Cached(table.InsertOrReplaceSql());
    table.BindRow(row, statement);
    statement.Step();
    // Skipped when Step throws; Cached then resets the statement before it is used again.
    statement.Reset();
}

void ObjectMapper::DeleteByKey(SqliteConnection& connection, const TableInfo& table, const void* row) {
    const ColumnInfo* key = table.PrimaryKey();
    if (!key) throw SqliteError("Cannot delete " + table.Name() + ": it has no primary key", SQLITE_MISUSE);
    auto& statement = connection.Cached(table.DeleteByKeySql());
    key->Bind(row, statement, 1);
    statement.Step();
    statement.Reset();
}

void ObjectMapper::DeleteAll(SqliteConnection& connection, const TableInfo& table) {
    connection.Execute("delete from " + TableInfo::Quote(table.Name()));
}

int ObjectMapper::Run(SqliteConnection& connection, std::string_view sql, const std::vector<SqlValue>& args,
                      const std::function<void(const SqliteStatement&)>& onRow) {
    // A statement run before is not parsed again; one still running (a query made from within its
    // own rows) gets a statement of its own.
    const std::string text(sql);
    // Declared before resetAtEnd, so it is destroyed after it and the final Reset still finds a
    // live statement.
    std::unique_ptr<SqliteStatement> own;
    SqliteStatement* statement = connection.CachedIfIdle(text);
    if (statement == nullptr) {
        own = connection.Prepare(sql);
        statement = own.get();
    }
    // Reset however the rows end, so that no read stays open on the file.
    struct ResetAtEnd {
        SqliteStatement* statement;
        ~ResetAtEnd() { statement->Reset(); }
    } resetAtEnd{statement};
    statement->BindAll(args);
    while (statement->Step()) {
        if (onRow) onRow(*statement);
    }
    // A SELECT leaves SQLite's count untouched, so the result only has meaning after an insert,
    // update or delete.
    return connection.Changes();
}

}  // namespace Quintara::Persistence

#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/sql/SqlValue.h"
#include "persistence/sql/SqliteConnection.h"
#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

// The game's storage service. Row types describe their table with a static Table() (see
// TableInfo); the typed operations below go through the virtual primitives. Failures are logged
// and reported only through the results: false, 0, an empty list or nothing.
class IDatabase {
public:
    IDatabase() : changeStamp_(NextStamp()) {}
    virtual ~IDatabase() = default;

    // Moves on with every write made through this object (a row, a statement, a rewrite or a
    // delete of the file, whether or not it changed anything) and is never the same for two
    // objects: what a reader derived from the rows holds while the stamp stands.
    std::uint64_t ChangeStamp() const { return changeStamp_; }

    // Insert the row, or replace the row with the same primary key, in its own transaction.
    template <class T>
    bool InsertData(const T& obj) {
        return InsertRow(T::Table(), &obj);
    }
    // Delete the row with the row's primary key, in its own transaction.
    template <class T>
    bool DeleteData(const T& obj) {
        return DeleteRow(T::Table(), &obj);
    }
    template <class T>
    bool ClearTable() {
        return ClearRows(T::Table());
    }
    // Every row of T's table in table order.
    template <class T>
    std::vector<T> GetTable() {
        return ReadQuery<T>("select * from " + TableInfo::Quote(T::Table().Name()), "{0}", {});
    }
    // Runs the SELECT with args bound to its "?" placeholders in order; a failure logs
    // errorFormat with {0} replaced by the error message and yields an empty list.
    template <class T>
    std::vector<T> ReadQuery(std::string_view query, std::string_view errorFormat, const std::vector<SqlValue>& args) {
        std::vector<T> rows;
        const TableInfo& table = T::Table();
        const bool ok = ReadRows(query, errorFormat, args, [&](const SqliteStatement& statement) {
            T row{};
            table.FillRow(&row, statement);
            rows.push_back(std::move(row));
        });
        if (!ok) rows.clear();
        return rows;
    }
    // The first row whose column `key` equals `value`, or nothing. `key` must name a column of
    // T's table; any other text is refused (logged) so that it never reaches the SQL.
    template <class T>
    std::optional<T> GetObjectOrDefault(std::string_view key, const SqlValue& value) {
        const TableInfo& table = T::Table();
        const ColumnInfo* column = nullptr;
        for (const auto& c : table.Columns())
            if (c.Name == key) column = &c;
        if (!column) {
            LogUnknownColumn(table, key);
            return std::nullopt;
        }
        auto rows = ReadQuery<T>(
            "SELECT * FROM " + TableInfo::Quote(table.Name()) + " WHERE " + TableInfo::Quote(column->Name) + " = ?",
            "{0}", {value});
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }

    // Runs a statement in its own transaction; the number of rows changed, 0 on failure.
    virtual int ExecuteQuery(std::string_view query, std::string_view errorFormat,
                             const std::vector<SqlValue>& args) = 0;
    // Replaces the database with the bytes of another database file and keeps the tables in
    // shape; false (and the live file untouched) unless the bytes are a sound SQLite file.
    virtual bool RewriteDatabase(const std::vector<uint8_t>& bytes) = 0;
    virtual std::vector<uint8_t> GetBytes() = 0;
    virtual void DeleteDatabaseFile() = 0;
    virtual void Dispose() = 0;

    // Primitives of the typed operations above.
    virtual bool InsertRow(const TableInfo& table, const void* row) = 0;
    virtual bool DeleteRow(const TableInfo& table, const void* row) = 0;
    virtual bool ClearRows(const TableInfo& table) = 0;
    virtual bool ReadRows(std::string_view query, std::string_view errorFormat, const std::vector<SqlValue>& args,
                          const std::function<void(const SqliteStatement&)>& onRow) = 0;

protected:
    virtual void LogUnknownColumn(const TableInfo& table, std::string_view key) = 0;
    // Called by every write primitive, before it writes.
    void NoteWrite() { changeStamp_ = NextStamp(); }

private:
    static std::uint64_t NextStamp() {
        static std::atomic<std::uint64_t> next{1};
        return next++;
    }
    std::uint64_t changeStamp_;
};

}  // namespace Quintara::Persistence

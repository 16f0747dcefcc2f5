#pragma once
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "persistence/sql/SqlValue.h"

namespace Quintara::Persistence {

// An error reported by SQLite; what() is SQLite's own message.
class SqliteError : public std::runtime_error {
public:
    SqliteError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

// A prepared statement; resets and clears its bindings when handed back for reuse.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void Bind(int index, const SqlValue& value);
    void BindAll(const std::vector<SqlValue>& values);
    void BindInt64(int index, int64_t value);
    void BindDouble(int index, double value);
    void BindText(int index, std::string_view value);
    void BindNull(int index);
    // Steps once: true while a row is available, false when done. Throws SqliteError.
    bool Step();
    void Reset();

    int ColumnCount() const;
    std::string ColumnName(int index) const;
    bool IsNull(int index) const;
    int64_t GetInt64(int index) const;
    double GetDouble(int index) const;
    std::string GetText(int index) const;

    sqlite3_stmt* Handle() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// One open SQLite file (read-write, created when missing), with a cache of prepared statements.
class SqliteConnection {
public:
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs statements that return no rows we need. Throws SqliteError.
    void Execute(std::string_view sql);
    // A statement prepared once per connection and reused; the caller binds and steps it and
    // the statement is reset before it is handed out again.
    SqliteStatement& Cached(const std::string& sql);
    std::unique_ptr<SqliteStatement> Prepare(std::string_view sql);
    int Changes() const;
    bool InTransaction() const;

    void Begin();
    void Commit();
    // Never throws; a rollback with no transaction open does nothing.
    void Rollback() noexcept;

    sqlite3* Handle() const { return db_; }
    const std::string& Path() const { return path_; }

private:
    sqlite3* db_ = nullptr;
    std::string path_;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> cache_;
};

}  // namespace Quintara::Persistence

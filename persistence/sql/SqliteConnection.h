#pragma once
#include <sqlite3.h>

#include <functional>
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

// One open SQLite file (read-write, created when missing; or read-only, never created), with a
// cache of prepared statements. A read-write file is kept in write-ahead-log mode with normal
// syncing (a commit survives a killed process without a sync of its own); a reader of the file's
// bytes takes them through FileBytes, which holds the commits still in the log.
class SqliteConnection {
public:
    enum class Access { ReadWrite, ReadOnly };

    explicit SqliteConnection(const std::string& path, Access access = Access::ReadWrite);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs statements that return no rows we need. Throws SqliteError.
    void Execute(std::string_view sql);
    // A statement prepared once per connection and reused; the caller binds and steps it and
    // the statement is reset before it is handed out again.
    SqliteStatement& Cached(const std::string& sql);
    // The cached statement of `sql` when it is not running (null while it is, as for a query made
    // again from within its own rows, and once kMaxCached statements are cached); reset.
    SqliteStatement* CachedIfIdle(const std::string& sql);
    static constexpr std::size_t kMaxCached = 128;
    // The bound of each connection's page cache.
    static constexpr int kCacheKilobytes = 256;
    std::unique_ptr<SqliteStatement> Prepare(std::string_view sql);
    int Changes() const;
    bool InTransaction() const;

    // Starts a write transaction that takes the write lock at once (BEGIN IMMEDIATE): a lock held
    // by another connection is waited for up to the busy timeout, where a transaction that read
    // first could only fail at its first write. Throws SqliteError, with SQLITE_MISUSE when a
    // transaction is already open.
    void Begin();
    void Commit();
    // Never throws; a rollback with no transaction open does nothing.
    void Rollback() noexcept;
    // Runs `body` in one write transaction begun as Begin() does: true when it committed; on any
    // failure (the lock still held after the timeout, a failing statement, a refused commit) it
    // is rolled back and `problem` says why. A transaction already open is the caller's fault:
    // SqliteError, and that transaction is left as it is.
    bool WriteTransaction(const std::function<void()>& body, std::string& problem);

    // The bytes a copy of the database file must hold: the file's own, or with a write-ahead log
    // beside it, every page as a reader sees it (the commits still in the log included), read on
    // a connection of its own. False with `problem` set when they cannot be read.
    static bool FileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& problem);
    // The files SQLite keeps beside a database: a rollback journal, a write-ahead log and its index.
    static constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

    sqlite3* Handle() const { return db_; }
    const std::string& Path() const { return path_; }

private:
    void RefuseNestedTransaction() const;

    sqlite3* db_ = nullptr;
    std::string path_;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> cache_;
};

}  // namespace Quintara::Persistence

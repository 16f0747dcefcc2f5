/*
 * Keeps one SQLite file open and routes reads and writes to it through ObjectMapper. Construction
 * opens the file by way of DatabaseFileCheck and then brings the tables up to shape. A write
 * passes the open check and runs in its own transaction, while a read steps its query directly;
 * SQL failures in both are logged and returned as false or 0. RewriteDatabase swaps the whole
 * file, so it closes the connection, replaces the file, reopens it and repeats the table step from
 * the stored list.
 */
#include "persistence/sql/SQLDatabase.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Debug.h"
#include "persistence/files/ByteFiles.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/sql/DatabaseFileCheck.h"
#include "persistence/sql/ObjectMapper.h"

namespace Quintara::Persistence {
namespace {

// Replaces each "{n}" with the n-th value, wherever it occurs: "{0} in DB {1}" with "Items" and
// "main" gives "Items in DB main". The search resumes after the inserted text, so a value that
// contains its own token cannot loop forever.
std::string Fill(std::string format, std::initializer_list<std::string> values) {
    int index = 0;
    for (const auto& value : values) {
        const std::string token = "{" + std::to_string(index++) + "}";
        for (size_t pos = format.find(token); pos != std::string::npos; pos = format.find(token, pos + value.size())) {
            format.replace(pos, token.size(), value);
        }
    }
    return format;
}

constexpr char kSqliteMagic[] = "SQLite format 3";  // 16 bytes with its terminator

// True when the file at `path` is an SQLite database that passes a full integrity check.
bool PassesIntegrityCheck(const std::string& path, std::string& problem) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails: it carries the message and still
        // has to be closed. It is null only when none could be allocated, and closing null does
        // nothing.
        problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
    rc = sqlite3_prepare_v2(db, "pragma integrity_check", -1, &stmt, nullptr);
    // A sound file gives a single row reading "ok"; otherwise the rows describe damage, and the
    // first one is enough for the message.
    if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        ok = text && std::strcmp(text, "ok") == 0;
        if (!ok) problem = text ? text : "integrity check failed";
    } else {
        problem = sqlite3_errmsg(db);
    }
    // The text and error message belong to the statement and the connection, so both are copied
    // into problem before these are released.
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return ok;
}

}  // namespace

// The name is copied rather than moved, because the path argument reads it too and the order in
// which arguments are evaluated is not fixed.
SQLDatabase::SQLDatabase(std::string databaseName, std::vector<const TableInfo*> tableTypes)
    : SQLDatabase(databaseName, PersistentDataFolder::Get() / (databaseName + ".db"), std::move(tableTypes)) {}

SQLDatabase::SQLDatabase(std::string databaseName, std::filesystem::path path, std::vector<const TableInfo*> tableTypes)
    : dbPath_(path.string()), databaseName_(std::move(databaseName)), tableTypes_(std::move(tableTypes)) {
    // During construction a virtual call stays in this class, so a subclass's override of
    // InitDatabase or CreateTable is not reached from here.
    InitDatabase();
}

SQLDatabase::~SQLDatabase() { connection_.reset(); }

std::string SQLDatabase::FormatError(std::string_view format, const std::string& message) {
    return Fill(std::string(format), {message});
}

void SQLDatabase::InitDatabase() {
    auto opened = DatabaseFileCheck::Open(dbPath_);
    const std::string prefix = "DB " + databaseName_ + ": ";
    connection_ = DatabaseFileCheck::Take(
        opened, [&](const std::string& notice) { Engine::Debug::LogWarning(prefix + notice); },
        [&](const std::string& notice) { Engine::Debug::LogError(prefix + notice); });
    CreateTables(tableTypes_);
}

void SQLDatabase::OpenConnection() {
    if (connection_) {
        Engine::Debug::LogWarning("Cant open an already established connection with: " + dbPath_);
        return;
    }
    connection_ = std::make_unique<SqliteConnection>(dbPath_);
}

void SQLDatabase::CloseConnection() {
    if (!connection_) {
        Engine::Debug::LogWarning("Cant close a null connection with: " + dbPath_);
        return;
    }
    connection_.reset();
}

SqliteConnection& SQLDatabase::Connection() {
    if (!connection_) throw SqliteError("the connection to " + dbPath_ + " is closed", SQLITE_MISUSE);
    return *connection_;
}

void SQLDatabase::CreateTables(const std::vector<const TableInfo*>& tableTypes) {
    for (const TableInfo* table : tableTypes) CreateTable(*table);
}

// A failure is logged and swallowed, so one table that cannot be created does not keep the
// following ones from being set up.
void SQLDatabase::CreateTable(const TableInfo& table) {
    try {
        ObjectMapper::CreateOrExtendTable(Connection(), table);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(
            Fill("Failed to create table {0} in DB {1} with error {2}", {table.Name(), databaseName_, e.what()}));
    }
}

bool SQLDatabase::InsertRow(const TableInfo& table, const void* row) {
    NoteWrite();
    if (!IsOpenForWrite()) return false;
    auto& connection = Connection();
    std::string problem;
    // Failures inside the transaction come back as false with problem filled. A transaction
    // already open on this connection is different: WriteTransaction throws SqliteError, which
    // passes through to the caller.
    if (connection.WriteTransaction([&] { ObjectMapper::InsertOrReplace(connection, table, row); }, problem))
        return true;
    Engine::Debug::LogError(
        Fill("Failed to save {0} in DB {1} with error {2}", {table.FullName(), databaseName_, problem}));
    return false;
}

bool SQLDatabase::DeleteRow(const TableInfo& table, const void* row) {
    NoteWrite();
    if (!IsOpenForWrite()) return false;
    auto& connection = Connection();
    std::string problem;
    if (connection.WriteTransaction([&] { ObjectMapper::DeleteByKey(connection, table, row); }, problem)) return true;
    Engine::Debug::LogError(
        Fill("Failed to delete {0} from DB {1} with error {2}", {table.FullName(), databaseName_, problem}));
    return false;
}

bool SQLDatabase::ClearRows(const TableInfo& table) {
    NoteWrite();
    if (!IsOpenForWrite()) return false;
    auto& connection = Connection();
    std::string problem;
    if (connection.WriteTransaction([&] { ObjectMapper::DeleteAll(connection, table); }, problem)) return true;
    Engine::Debug::LogError(Fill("Failed to clear DB {0}, with error: {1}", {databaseName_, problem}));
    return false;
}

bool SQLDatabase::ReadRows(std::string_view query, std::string_view errorFormat, const std::vector<SqlValue>& args,
                           const std::function<void(const SqliteStatement&)>& onRow) {
    // Connection() is called inside the guarded part, so a closed database is reported through
    // errorFormat like a failing query. Rows handed to onRow before an error are not taken back; a
    // caller collecting them has to discard them when this returns false.
    try {
        ObjectMapper::Run(Connection(), query, args, onRow);
        return true;
    } catch (const std::exception& e) {
        Engine::Debug::LogError(FormatError(errorFormat, e.what()));
        return false;
    }
}

int SQLDatabase::ExecuteQuery(std::string_view query, std::string_view errorFormat, const std::vector<SqlValue>& args) {
    NoteWrite();
    if (!IsOpenForWrite()) return 0;
    auto& connection = Connection();
    int changed = 0;
    std::string problem;
    // The count is set before the commit, so it is returned only once the commit succeeds. A
    // result of 0 can therefore mean that no row changed, that the query failed or that the
    // database is closed.
    if (connection.WriteTransaction([&] { changed = ObjectMapper::Run(connection, query, args, nullptr); }, problem))
        return changed;
    Engine::Debug::LogError(FormatError(errorFormat, problem));
    return 0;
}

bool SQLDatabase::IsOpenForWrite() {
    if (connection_) return true;
    // A write after Dispose (for example during a save restore) is refused, not a crash.
    Engine::Debug::LogError("DB " + databaseName_ + " is closed; the write is dropped");
    return false;
}

void SQLDatabase::LogUnknownColumn(const TableInfo& table, std::string_view key) {
    Engine::Debug::LogError("No column " + std::string(key) + " in table " + table.Name() + " of DB " + databaseName_);
}

bool SQLDatabase::RewriteDatabase(const std::vector<uint8_t>& bytes) {
    NoteWrite();
    // The bytes must be a whole, sound SQLite file before they may replace the live one: they
    // are written to a side file and checked there first.
    const std::string candidate = dbPath_ + ".incoming";
    std::string problem;
    bool accepted = false;
    // The size test comes first so that memcmp never reads past a short buffer: 15 bytes are
    // refused without being compared.
    if (bytes.size() < sizeof kSqliteMagic || std::memcmp(bytes.data(), kSqliteMagic, sizeof kSqliteMagic) != 0) {
        problem = bytes.empty() ? "no bytes" : "not an SQLite database file";
    } else if (!ByteFiles::WriteDurably(candidate, bytes, problem)) {
        // problem already says why
    } else {
        accepted = PassesIntegrityCheck(candidate, problem);
    }
    if (!accepted) {
        std::error_code ec;
        std::filesystem::remove(candidate, ec);
        for (const char* sidecar : SqliteConnection::kSidecars) std::filesystem::remove(candidate + sidecar, ec);
        Engine::Debug::LogError("Refused to rewrite DB " + databaseName_ + ": " + problem);
        return false;
    }
    // The old connection has to be gone before its files are touched, since closing it may still
    // write the log into the old file. After Dispose this only logs a warning, and the rewrite
    // goes on and leaves the database open.
    CloseConnection();
    std::error_code ec;
    // A journal or log left beside the old file belongs to the old content; the check's read may
    // have left a log index beside the candidate.
    for (const char* sidecar : SqliteConnection::kSidecars) {
        // Must happen before the rename: a leftover "-wal" or "-journal" could otherwise be
        // applied to the new content under the same name.
        std::filesystem::remove(dbPath_ + sidecar, ec);
        std::filesystem::remove(candidate + sidecar, ec);
    }
    // The candidate lies in the same folder as the live file, so this is a rename within one
    // directory and not a copy.
    std::filesystem::rename(candidate, dbPath_, ec);
    const bool replaced = !ec;
    if (!replaced) {
        Engine::Debug::LogError("Failed to rewrite DB " + databaseName_ + ": " + ec.message());
        std::filesystem::remove(candidate, ec);
    }
    // Reopened even when the rename failed, so that the database stays usable with the file then
    // at dbPath_.
    OpenConnection();
    // The incoming file may come from an older table shape, so missing tables and columns are
    // added again.
    CreateTables(tableTypes_);
    return replaced;
}

// Reads by path and not through connection_, so it also works while closed and includes commits
// still in the log. A failed read gives an empty vector, which RewriteDatabase refuses as "no
// bytes".
std::vector<uint8_t> SQLDatabase::GetBytes() {
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!SqliteConnection::FileBytes(dbPath_, bytes, problem)) return {};
    return bytes;
}

void SQLDatabase::DeleteDatabaseFile() {
    NoteWrite();
    std::error_code ec;
    std::filesystem::remove(dbPath_, ec);
    for (const char* sidecar : SqliteConnection::kSidecars) std::filesystem::remove(dbPath_ + sidecar, ec);
}

// Later writes are refused by IsOpenForWrite and later reads fail in Connection(). A second call
// only logs a warning.
void SQLDatabase::Dispose() {
    NoteWrite();
    CloseConnection();
}

}  // namespace Quintara::Persistence

#include "persistence/sql/SqliteConnection.h"

#include <filesystem>
#include <system_error>

#include "persistence/files/ByteFiles.h"

namespace Quintara::Persistence {
namespace {

// The connection's message describes its latest failed call, so this must run before another call
// on the same handle replaces it.
[[noreturn]] void Fail(sqlite3* db, int rc) { throw SqliteError(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc); }

// The page cache takes its pages one at a time, as a database needs them: by default each
// connection takes twenty at its first read (some 90 kilobytes), more than the game's small files
// hold. Only possible before the library starts; when something started it earlier, the default stays.
bool ConfigureLibrary() {
    static const bool configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
    return configured;
}
// At load, before anything can open a database.
[[maybe_unused]] const bool kLibraryConfigured = ConfigureLibrary();

}  // namespace

// A constructor that throws gets no destructor call, so the paths that fail after a statement
// exists finalize it here first.
SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        Fail(db, rc);
    }
    // SQLite reports success with a null statement when the text is empty or holds just a comment.
    if (!stmt_) throw SqliteError("not an SQL statement", SQLITE_MISUSE);
    // One statement per query: text after it would otherwise be silently ignored.
    for (const char* p = tail; p && p < sql.data() + sql.size(); ++p) {
        // Trailing blanks and semicolons pass: "select 1; " is accepted, while "select 1; select
        // 2" stops at the second "s" and throws.
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r' && *p != ';') {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw SqliteError("only one statement per query is allowed", SQLITE_MISUSE);
        }
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::Bind(int index, const SqlValue& value) {
    const auto& v = value.Value();
    if (std::holds_alternative<int64_t>(v)) {
        BindInt64(index, std::get<int64_t>(v));
    } else if (std::holds_alternative<double>(v)) {
        BindDouble(index, std::get<double>(v));
    } else if (std::holds_alternative<std::string>(v)) {
        BindText(index, std::get<std::string>(v));
    } else {
        BindNull(index);
    }
}

void SqliteStatement::BindAll(const std::vector<SqlValue>& values) {
    // Checked up front because SQLite treats an unbound placeholder as null, so a short list would
    // run with missing values instead of failing.
    const int expected = sqlite3_bind_parameter_count(stmt_);
    if (static_cast<int>(values.size()) != expected) {
        throw SqliteError(
            "statement expects " + std::to_string(expected) + " arguments, got " + std::to_string(values.size()),
            SQLITE_RANGE);
    }
    // Parameters count from 1, unlike result columns, which count from 0: values[0] goes to
    // parameter 1.
    for (size_t i = 0; i < values.size(); ++i) Bind(static_cast<int>(i) + 1, values[i]);
}

void SqliteStatement::BindInt64(int index, int64_t value) {
    if (int rc = sqlite3_bind_int64(stmt_, index, value); rc != SQLITE_OK) Fail(db_, rc);
}
void SqliteStatement::BindDouble(int index, double value) {
    if (int rc = sqlite3_bind_double(stmt_, index, value); rc != SQLITE_OK) Fail(db_, rc);
}
void SqliteStatement::BindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so callers may pass a
    // temporary, as the date codec does, that is gone before Step runs.
    if (int rc = sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        rc != SQLITE_OK)
        Fail(db_, rc);
}
void SqliteStatement::BindNull(int index) {
    if (int rc = sqlite3_bind_null(stmt_, index); rc != SQLITE_OK) Fail(db_, rc);
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, rc);
}

// sqlite3_reset alone keeps the old bindings, so they are cleared separately. Its return code
// repeats the error of the last step, which Step has already thrown, and is ignored.
void SqliteStatement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::ColumnCount() const { return sqlite3_column_count(stmt_); }
std::string SqliteStatement::ColumnName(int index) const {
    const char* name = sqlite3_column_name(stmt_, index);
    return name ? name : "";
}
// Ask this before reading the column: SQLite leaves the reported type undefined once a getter has
// converted the value. The getters themselves turn null into 0, 0.0 or an empty string.
bool SqliteStatement::IsNull(int index) const { return sqlite3_column_type(stmt_, index) == SQLITE_NULL; }
int64_t SqliteStatement::GetInt64(int index) const { return sqlite3_column_int64(stmt_, index); }
double SqliteStatement::GetDouble(int index) const { return sqlite3_column_double(stmt_, index); }
std::string SqliteStatement::GetText(int index) const {
    const auto* text = sqlite3_column_text(stmt_, index);
    if (!text) return {};
    // The byte count is taken after the text call, so it measures the converted text, and zero
    // bytes inside the text are kept.
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, index)));
}

SqliteConnection::SqliteConnection(const std::string& path, Access access) : path_(path) {
    ConfigureLibrary();
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw SqliteError(message + ": " + path, rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    // No lookaside buffer: each connection would hold about a hundred kilobytes of it from its open
    // on, for small allocations the game's few short statements do not miss.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_LOOKASIDE, nullptr, 0, 0);
    // The pages kept in memory are bounded by kCacheKilobytes rather than SQLite's two megabytes:
    // the game's databases are small and read a few rows at a time, and the system caches the file.
    sqlite3_exec(db_, ("pragma cache_size=-" + std::to_string(kCacheKilobytes)).c_str(), nullptr, nullptr, nullptr);
    // Wait a little for another process's lock rather than failing at once.
    sqlite3_busy_timeout(db_, 2000);
    if (access == Access::ReadWrite) {
        // A write-ahead log, synced at its checkpoints only: a commit is one append to the log,
        // which a killed or crashed process never loses (the system holds what was written),
        // where a rollback journal syncs three or four times. A power cut can lose the last
        // commits, never the database. A file that is no database refuses the mode (the caller's
        // check finds it); one another connection holds keeps its rollback journal, as sound.
        // The change of mode writes a new file's header: with nothing in the file to lose, unsynced.
        std::error_code ec;
        const bool fresh = std::filesystem::file_size(path, ec) == 0 && !ec;
        sqlite3_exec(db_, fresh ? "pragma synchronous=off" : "pragma synchronous=normal", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "pragma journal_mode=wal", nullptr, nullptr, nullptr);
        if (fresh) sqlite3_exec(db_, "pragma synchronous=normal", nullptr, nullptr, nullptr);
    }
}

bool SqliteConnection::FileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& problem) {
    std::error_code ec;
    const bool logged =
        std::filesystem::is_regular_file(path, ec) && std::filesystem::is_regular_file(path + "-wal", ec);
    if (!logged) return ByteFiles::Read(path, bytes, problem);
    try {
        // One read of every page, as a reader sees them: the log's commits over the file's.
        SqliteConnection reader(path, Access::ReadOnly);
        sqlite3_int64 size = 0;
        unsigned char* data = sqlite3_serialize(reader.db_, "main", &size, 0);
        if (data == nullptr) {
            problem = "cannot read the database " + path;
            return false;
        }
        bytes.assign(data, data + size);
        sqlite3_free(data);
        return true;
    } catch (const SqliteError& e) {
        problem = std::string(e.what()) + ": " + path;
        return false;
    }
}

SqliteConnection::~SqliteConnection() {
    // Cached statements are finalized first; with some still alive, sqlite3_close_v2 would put off
    // the real close and keep the file open.
    cache_.clear();
    sqlite3_close_v2(db_);
}

void SqliteConnection::Execute(std::string_view sql) {
    char* error = nullptr;
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    const std::string text(sql);
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw SqliteError(message, rc);
    }
}

// The exact SQL text is the key. The reference stays valid until the connection is destroyed,
// because entries are held by pointer and not evicted. Asking for the same text again resets the
// statement, so a loop still stepping it must not request it a second time; Prepare gives an
// independent one.
SqliteStatement& SqliteConnection::Cached(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        it = cache_.emplace(sql, std::make_unique<SqliteStatement>(db_, sql)).first;
    } else {
        it->second->Reset();
    }
    return *it->second;
}

SqliteStatement* SqliteConnection::CachedIfIdle(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        if (cache_.size() >= kMaxCached) return nullptr;
        return cache_.emplace(sql, std::make_unique<SqliteStatement>(db_, sql)).first->second.get();
    }
    if (sqlite3_stmt_busy(it->second->Handle()) != 0) return nullptr;
    it->second->Reset();
    return it->second.get();
}

std::unique_ptr<SqliteStatement> SqliteConnection::Prepare(std::string_view sql) {
    return std::make_unique<SqliteStatement>(db_, sql);
}

int SqliteConnection::Changes() const { return sqlite3_changes(db_); }
// SQLite leaves autocommit mode from a begin until the matching commit or rollback.
bool SqliteConnection::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

void SqliteConnection::Begin() {
    RefuseNestedTransaction();
    Execute("begin immediate transaction");
}

void SqliteConnection::RefuseNestedTransaction() const {
    if (InTransaction()) throw SqliteError("cannot start a transaction within a transaction", SQLITE_MISUSE);
}

void SqliteConnection::Commit() { Execute("commit"); }

void SqliteConnection::Rollback() noexcept {
    // Some errors, such as a full disk, can make SQLite roll back by itself, leaving nothing to
    // end here.
    if (!InTransaction()) return;
    // Statements still stepping would keep the rollback from finishing.
    for (auto& entry : cache_) sqlite3_reset(entry.second->Handle());
    sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
}

bool SqliteConnection::WriteTransaction(const std::function<void()>& body, std::string& problem) {
    RefuseNestedTransaction();  // outside the guarded part: the open transaction is not ours to end
    try {
        Execute("begin immediate transaction");
        // The body must not commit or roll back itself: the Commit that follows would then fail
        // and the result would be false.
        body();
        Commit();
        return true;
    } catch (const std::exception& e) {
        problem = e.what();
        // When the begin itself failed, no transaction is open and this does nothing.
        Rollback();
        return false;
    }
}

}  // namespace Quintara::Persistence

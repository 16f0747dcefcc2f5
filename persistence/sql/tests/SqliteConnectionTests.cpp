#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/testsupport/TempDir.h"
#include "persistence/sql/SqliteConnection.h"

namespace Quintara::Persistence {
namespace {

// Bytes the pager of `connection` holds now.
int CacheUsed(SqliteConnection& connection) {
    int current = 0, highest = 0;
    sqlite3_db_status(connection.Handle(), SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0);
    return current;
}

// A database of `rows` rows of a kilobyte each.
void MakeDatabase(const std::string& path, int rows) {
    SqliteConnection writer(path);
    writer.Execute("create table t(id integer primary key, body blob)");
    writer.Execute("with recursive n(i) as (select 1 union all select i + 1 from n where i < " + std::to_string(rows) +
                   ") insert into t(body) select randomblob(1024) from n");
}

TEST(SqliteConnectionMemory, APageCacheStaysWithinItsBoundWhateverIsRead) {
    Engine::Testing::TempDir dir;
    const std::string path = (dir.Path() / "large.db").string();
    // Four megabytes, twice SQLite's own default bound: every page passes through the cache.
    MakeDatabase(path, 4096);
    for (const auto access : {SqliteConnection::Access::ReadWrite, SqliteConnection::Access::ReadOnly}) {
        SqliteConnection reader(path, access);
        auto scan = reader.Prepare("select sum(length(body)) from t");
        ASSERT_TRUE(scan->Step());
        EXPECT_EQ(scan->GetInt64(0), 4096 * 1024);
        // A page costs its size and SQLite's header for it: an eighth more is room enough.
        EXPECT_LE(CacheUsed(reader), SqliteConnection::kCacheKilobytes * 1024 * 9 / 8);
        EXPECT_GT(CacheUsed(reader), 0);
    }
}

TEST(SqliteConnectionMemory, ASmallDatabaseCostsOnlyThePagesItReads) {
    Engine::Testing::TempDir dir;
    const std::string path = (dir.Path() / "small.db").string();
    MakeDatabase(path, 1);
    const sqlite3_int64 before = sqlite3_memory_used();
    {
        SqliteConnection reader(path);
        auto row = reader.Prepare("select length(body) from t");
        ASSERT_TRUE(row->Step());
        EXPECT_EQ(row->GetInt64(0), 1024);
        // A handful of pages and the connection's own structures; a page cache taken in bulk at the
        // first read would be some 90 kilobytes on its own.
        EXPECT_LT(sqlite3_memory_used() - before, 48 * 1024);
    }
    EXPECT_LE(sqlite3_memory_used(), before + 1024);  // all of it given back at the close
}

}  // namespace
}  // namespace Quintara::Persistence

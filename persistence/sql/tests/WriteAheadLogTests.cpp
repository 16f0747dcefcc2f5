#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/dao/GameTables.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/prefs/KVUserPrefs.h"
#include "persistence/savearchive/SaveFileBuilder.h"
#include "persistence/sql/LibraryDatabase.h"
#include "persistence/sql/SQLDatabase.h"
#include "persistence/sql/SqliteConnection.h"

namespace Quintara::Persistence {
namespace {

namespace fs = std::filesystem;

// The first column of the first row of `sql` on its own connection to the file.
std::string Pragma(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

std::string Pragma(SqliteConnection& connection, const char* sql) {
    auto statement = connection.Prepare(sql);
    return statement->Step() ? statement->GetText(0) : std::string();
}

LevelProgressDao Level(const std::string& id) {
    return LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, id);
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> LevelIds(const fs::path& copy) {
    SQLDatabase database("Copy", copy, GameTables::All());
    std::vector<std::string> ids;
    for (const auto& row : database.GetTable<LevelProgressDao>()) ids.push_back(row.Id);
    return ids;
}

class WriteAheadLogTest : public ::testing::Test {
protected:
    Engine::Testing::TempDir dir_;
    Engine::Testing::LogCapture log_;
};

// A commit is an append to the log, synced at checkpoints only (no sync per commit), on every
// database opened for writing: the game's, the framework's, one started over a damaged file.
// A file opened to read keeps its mode.
TEST_F(WriteAheadLogTest, EveryDatabaseOpenedForWritingKeepsAWriteAheadLogWithNormalSyncs) {
    {
        SqliteConnection plain((dir_ / "plain.db").string());
        EXPECT_EQ(Pragma(plain, "pragma journal_mode"), "wal");
        EXPECT_EQ(Pragma(plain, "pragma synchronous"), "1");  // NORMAL
    }
    const auto damaged = dir_ / "Damaged.db";
    { std::ofstream(damaged, std::ios::binary) << std::string(4096, 'x'); }
    SQLDatabase game("GamePersistence", dir_ / "GamePersistence.db", GameTables::All());
    SQLDatabase restarted("Damaged", damaged, GameTables::All());
    LibraryDatabase library((dir_ / "KVDatabase.db").string());
    KVUserPrefs coins;
    coins.id = "coins";
    coins.data = "10";
    coins.objectFullNameType = "System.Int32";
    ASSERT_TRUE(library.InsertData(coins));
    ASSERT_TRUE(game.InsertData(Level("levelId_1")));
    for (SQLDatabase* database : {&game, &restarted}) {
        SCOPED_TRACE(database->DBPath());
        std::string synchronous;
        ASSERT_TRUE(database->ReadRows("pragma synchronous", "{0}", {},
                                       [&](const SqliteStatement& row) { synchronous = row.GetText(0); }));
        EXPECT_EQ(synchronous, "1");
    }
    for (const std::string& path : {game.DBPath(), restarted.DBPath(), library.DBPath()})
        EXPECT_EQ(Pragma(path, "pragma journal_mode"), "wal") << path;

    // A rollback-journal file opened to read only stays as it is.
    const std::string older = (dir_ / "older.db").string();
    {
        sqlite3* db = nullptr;
        sqlite3_open(older.c_str(), &db);
        sqlite3_exec(db, "create table t(x); insert into t values (1)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    SqliteConnection reader(older, SqliteConnection::Access::ReadOnly);
    EXPECT_EQ(Pragma(reader, "pragma journal_mode"), "delete");
}

// The file of an open database lacks the commits still in its log: every copy of it (the
// database's bytes, a save archive) holds them, and replacing the database with such a copy
// leaves no log of the old content beside it.
TEST_F(WriteAheadLogTest, CopiesOfAnOpenDatabaseHoldTheCommitsStillInItsLog) {
    SQLDatabase game("GamePersistence", dir_ / "GamePersistence.db", GameTables::All());
    for (const char* id : {"levelId_1", "levelId_2", "levelId_3"}) ASSERT_TRUE(game.InsertData(Level(id)));
    std::error_code ec;
    ASSERT_GT(fs::file_size(game.DBPath() + "-wal", ec), 0u) << "the commits are in the log";
    const std::vector<std::string> expected{"levelId_1", "levelId_2", "levelId_3"};

    struct Copy {
        const char* name;
        std::function<std::vector<uint8_t>()> bytes;
    };
    const std::vector<Copy> copies = {
        {"the database's bytes", [&] { return game.GetBytes(); }},
        {"a save archive",
         [&] { return SaveFileBuilder::CreateSaveFile({game.DBPath()}, 1, 1, "", "id").FilesInSave.at(0).second; }},
    };
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.name);
        const fs::path file = dir_ / (std::string(copy.name) + ".db");
        WriteBytes(file, copy.bytes());
        EXPECT_EQ(LevelIds(file), expected);
    }

    // A copy of another open database, with one more row, replaces this one.
    SQLDatabase other("Other", dir_ / "Other.db", GameTables::All());
    for (const char* id : {"levelId_1", "levelId_2", "levelId_3", "levelId_4"})
        ASSERT_TRUE(other.InsertData(Level(id)));
    ASSERT_TRUE(game.RewriteDatabase(other.GetBytes()));
    std::vector<std::string> ids;
    for (const auto& row : game.GetTable<LevelProgressDao>()) ids.push_back(row.Id);
    EXPECT_EQ(ids, (std::vector<std::string>{"levelId_1", "levelId_2", "levelId_3", "levelId_4"}));
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
        EXPECT_EQ(entry.path().string().find(".incoming"), std::string::npos) << entry.path();

    game.Dispose();
    game.DeleteDatabaseFile();
    for (const char* sidecar : SqliteConnection::kSidecars)
        EXPECT_FALSE(fs::exists(game.DBPath() + sidecar)) << sidecar;
    EXPECT_EQ(log_.Count(Engine::LogType::Error, ""), 0);
}

// Statements are kept for the next run of the same text; a query made again from within its own
// rows reads on a statement of its own, and rows cut short by an error leave no read open on the
// file (one would hold the log back from its checkpoint).
TEST_F(WriteAheadLogTest, RepeatedQueriesReadWholeFromWithinTheirRowsAndLeaveNoReadOpen) {
    SQLDatabase game("GamePersistence", dir_ / "GamePersistence.db", GameTables::All());
    for (const char* id : {"levelId_1", "levelId_2", "levelId_3"}) ASSERT_TRUE(game.InsertData(Level(id)));
    const std::string query = "SELECT Id FROM LevelProgressDao ORDER BY Id";
    std::vector<std::string> outer, inner;
    ASSERT_TRUE(game.ReadRows(query, "{0}", {}, [&](const SqliteStatement& row) {
        outer.push_back(row.GetText(0));
        inner.clear();
        ASSERT_TRUE(game.ReadRows(query, "{0}", {}, [&](const SqliteStatement& r) { inner.push_back(r.GetText(0)); }));
    }));
    EXPECT_EQ(outer, (std::vector<std::string>{"levelId_1", "levelId_2", "levelId_3"}));
    EXPECT_EQ(inner, outer);

    EXPECT_FALSE(game.ReadRows(query, "cut short: {0}", {},
                               [](const SqliteStatement&) { throw std::runtime_error("no more"); }));
    ASSERT_TRUE(game.InsertData(Level("levelId_4")));
    std::vector<std::string> checkpoint;
    ASSERT_TRUE(game.ReadRows("pragma wal_checkpoint(TRUNCATE)", "{0}", {}, [&](const SqliteStatement& row) {
        checkpoint = {row.GetText(0), row.GetText(1), row.GetText(2)};
    }));
    EXPECT_EQ(checkpoint, (std::vector<std::string>{"0", "0", "0"})) << "not busy, the log emptied";
    std::vector<std::string> again;
    ASSERT_TRUE(game.ReadRows(query, "{0}", {}, [&](const SqliteStatement& row) { again.push_back(row.GetText(0)); }));
    EXPECT_EQ(again.size(), 4u);
}

}  // namespace
}  // namespace Quintara::Persistence

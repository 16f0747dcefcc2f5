/*
 * Checks that ObjectKVDatabase reads an existing SQLite file into row objects, creates a file that
 * is absent, and leaves the file alone when opened read-only. Each test works on paths in its own
 * temporary folder and calls CreateDB with a name and path before Init or OpenReadOnly. Where old
 * data is needed, a plain SqliteConnection writes it first and goes out of scope before the class
 * under test opens the file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/dao/PersistenceDao.h"
#include "persistence/dao/TableToDBDao.h"
#include "persistence/sql/ObjectKVDatabase.h"
#include "persistence/sql/SqliteConnection.h"

namespace Quintara::Persistence {
namespace {

using KVLegacyDao::PersistenceDao;
using KVLegacyDao::TableToDBDao;

TEST(ObjectKVDatabase, ReadsThePreviousGenerationsTablesByColumnName) {
    Engine::Testing::TempDir dir;
    Engine::Testing::LogCapture log;
    const std::string path = (dir / "legacy.db").string();
    {
        SqliteConnection legacy(path);
        legacy.Execute(
            R"(CREATE TABLE FileFields(content TEXT, id INTEGER PRIMARY KEY, field_name TEXT, file_name TEXT);
                          INSERT INTO FileFields VALUES ('{"a":1}', 7, 'coins', 'wallet.json');
                          CREATE TABLE tabletodb(id INTEGER PRIMARY KEY, file TEXT, content TEXT, extra BLOB);
                          INSERT INTO tabletodb VALUES (1, 'settings.json', '{}', x'00');)");
    }
    ObjectKVDatabase db;
    db.CreateDB("legacy", path);
    db.Init();
    // FileFields was made with content first and id second, yet the row comes back with id 7 and
    // the right content, so fields must be matched by column name and not by position.
    auto fields = db.ReadQuery<PersistenceDao>("SELECT * FROM FileFields");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].id, 7);
    EXPECT_EQ(fields[0].file_name, "wallet.json");
    EXPECT_EQ(fields[0].field_name, "coins");
    EXPECT_EQ(fields[0].content, "{\"a\":1}");
    auto files = db.ReadQuery<TableToDBDao>("SELECT * FROM tabletodb");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].file, "settings.json");

    // A query on an absent table gives an empty result and a log entry, not an exception.
    EXPECT_TRUE(db.ReadQuery<TableToDBDao>("SELECT * FROM missing").empty());
    EXPECT_TRUE(log.Contains("no such table: missing"));
    db.Dispose();
    EXPECT_FALSE(db.IsOpen());
}

TEST(ObjectKVDatabase, AMissingFileIsCreatedEmptyInItsFolder) {
    Engine::Testing::TempDir dir;
    Engine::Testing::LogCapture log;
    const std::string path = (dir / "nested" / "absent.db").string();
    ObjectKVDatabase db;
    db.CreateDB("absent", path);
    db.Init();
    // The test never makes the folder nested, so Init has to create it as well as the file.
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(db.HasTable<TableToDBDao>());
    EXPECT_TRUE(db.ReadQuery<TableToDBDao>("SELECT * FROM tabletodb").empty());
}

TEST(ObjectKVDatabase, AReadOnlyOpenNeitherCreatesNorChangesTheFile) {
    Engine::Testing::TempDir dir;
    Engine::Testing::LogCapture log;
    const std::string missing = (dir / "absent.db").string();
    ObjectKVDatabase absent;
    absent.CreateDB("absent", missing);
    EXPECT_THROW(absent.OpenReadOnly(), SqliteError);
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::string path = (dir / "legacy.db").string();
    {
        SqliteConnection legacy(path);
        legacy.Execute(
            "CREATE TABLE tabletodb(id INTEGER PRIMARY KEY, file TEXT, content TEXT);"
            "INSERT INTO tabletodb VALUES (1, 'a.json', '{}');");
    }
    // Read after the seeding connection is gone, so only what ObjectKVDatabase does can change the
    // time compared at the end.
    const auto before = std::filesystem::last_write_time(path);
    ObjectKVDatabase db;
    db.CreateDB("legacy", path);
    db.OpenReadOnly();
    EXPECT_EQ(db.ReadQuery<TableToDBDao>("SELECT * FROM tabletodb").size(), 1u);
    TableToDBDao row;
    row.id = 2;
    EXPECT_FALSE(db.InsertData(row));
    db.Dispose();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
}

}  // namespace
}  // namespace Quintara::Persistence

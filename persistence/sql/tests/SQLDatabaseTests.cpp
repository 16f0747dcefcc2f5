/*
 * Exercises SQLDatabase against real SQLite files in a temporary directory: schema creation and
 * upgrade, row writes and reads, free-form queries, whole-file replacement, disposal and the
 * change stamp. A typical test opens a database through the fixture, drives it with row types from
 * the game's table list, then checks return values, captured log text and sometimes the file
 * itself. Two raw helpers use the SQLite C API on a connection of their own, so what they prepare
 * or see doesn't depend on the class under test. Failures are mostly expected as false, zero or
 * empty results plus a log entry; a begin inside an open transaction is the exception that throws.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/dao/CompletedOnboardingDao.h"
#include "persistence/dao/GameTables.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/dao/PackVipBundleOfferDao.h"
#include "persistence/dao/PersistenceMigratedDao.h"
#include "persistence/sql/CommonSQLQueries.h"
#include "persistence/sql/SQLDatabase.h"

namespace Quintara::Persistence {
namespace {

// Runs raw SQL on a database file, as another program (or an older build) would.
void RawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // The message is copied before sqlite3_free releases it, and the connection is closed before
    // the result is asserted, because a failing ASSERT returns at once and would skip the cleanup.
    // That return leaves only this helper: the calling test carries on.
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Collects the first column of each result row as text, over a separate connection. A file that
// won't open or SQL that won't compile yields an empty list, and a NULL value becomes an empty
// string, so neither can be told apart from a truly empty result.
std::vector<std::string> RawColumn(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> out;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            out.push_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    // Finalizing comes first because sqlite3_close refuses to close a connection that still has
    // statements. When the prepare failed, stmt is still null and finalizing it does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

class SQLDatabaseTest : public ::testing::Test {
protected:
    // The file name follows from the database name, so a test can prepare a file with RawExec
    // before Open finds it, and opening "Other" gives a second, independent database in the same
    // directory.
    std::string PathOf(const std::string& name) { return (dir_ / (name + ".db")).string(); }
    std::unique_ptr<SQLDatabase> Open(const std::string& name = "GamePersistence") {
        return std::make_unique<SQLDatabase>(name, PathOf(name), GameTables::All());
    }

    Engine::Testing::TempDir dir_;
    Engine::Testing::LogCapture log_;
};

// SQLite keeps the text of each create statement but normalizes its start, so "create table if not
// exists" comes back as CREATE TABLE while the column list stays as written. Renaming, retyping or
// reordering a mapped column, or moving a table in the list, therefore breaks this comparison.
TEST_F(SQLDatabaseTest, CreatesEverySchemaInOrderWithTheGoldenText) {
    auto db = Open();
    const std::vector<std::string> expected = {
        R"(CREATE TABLE "VipLifetimeOfferDao"("Id" integer primary key, "conditionsMetTimestamp" bigint, "offerStartedTimestamp" bigint))",
        R"(CREATE TABLE "NonogramStatisticsDao"("Id" integer primary key, "CrossUsageCounter" integer, "FirstGameDateTimespan" integer, "LastConsecutiveDayLogged" integer))",
        R"(CREATE TABLE "LevelProgressDao"("Id" varchar primary key, "Type" integer, "Completed" integer, "AttemptCount" integer, "FastestTimeInSeconds" integer, "Bought" integer))",
        R"(CREATE TABLE "LevelSaveStateDao"("Id" varchar primary key, "ZoomChanges" integer, "CurrentPaintedTiles" integer, "TotalPaintedTiles" integer, "TilesFromSolution" integer, "TotalCrossedTiles" integer, "CurrentCrossedTiles" integer, "ToolChangesCount" integer, "PowerupsUsed" integer, "PlaytimeInSeconds" float, "UndosUsed" float, "GridState" varchar, "Mistakes" integer, "Health" integer))",
        R"(CREATE TABLE "PackProgressDao"("Id" varchar primary key, "Completed" integer, "IsNew" integer, "Bought" integer))",
        R"(CREATE TABLE "PersistenceMigratedDao"("Locale" varchar, "LocaleFallback" varchar, "PrivacyHasUserConsent" integer, "PrivacyHasUserResponse" integer, "UserInfo" varchar, "CloudSaveSync" integer, "Toggles" varchar))",
        R"(CREATE TABLE "PowerupDao"("Id" integer primary key, "Unlocked" integer, "Used" integer, "TutorialSeen" integer))",
        R"(CREATE TABLE "TriggerConditionDao"("Id" integer primary key))",
        R"(CREATE TABLE "CompletedOnboardingDao"("Id" integer primary key))",
        R"(CREATE TABLE "CompletedSurveyDao"("Id" varchar primary key))",
        R"(CREATE TABLE "WhatsNewSeenDao"("Id" integer primary key))",
        R"(CREATE TABLE "DailyBoughtDao"("Id" varchar primary key))",
        R"(CREATE TABLE "SurpriseLevelsDao"("Id" integer primary key))",
        R"(CREATE TABLE "NewsEntryDao"("Id" varchar primary key, "Claimed" integer))",
        R"(CREATE TABLE "PackVipBundleOfferDao"("TriggerPackId" varchar primary key, "BundleID" varchar, "ExpireDate" datetime, "State" integer))",
        R"(CREATE TABLE "PackageRewardDao"("PackageId" varchar primary key, "Claimed" integer))",
    };
    // Ordering by rowid gives creation order here. The type filter leaves out the indexes SQLite
    // adds by itself for varchar primary keys.
    EXPECT_EQ(RawColumn(db->DBPath(), "select sql from sqlite_master where type = 'table' order by rowid"), expected);
}

TEST_F(SQLDatabaseTest, OlderLayoutGainsMissingColumnsAndKeepsRowsAndExtraColumns) {
    // An older build's table: fewer columns, plus one the row class no longer has.
    RawExec(PathOf("GamePersistence"),
            R"(CREATE TABLE "LevelSaveStateDao"("Id" varchar primary key, "ZoomChanges" integer, "Retired" integer);
               INSERT INTO "LevelSaveStateDao" VALUES ('lvl-1', 3, 9);)");
    auto db = Open();
    auto row = db->GetObjectOrDefault<LevelSaveStateDao>("Id", "lvl-1");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ZoomChanges, 3);
    // Columns added to an existing table have no default, so the old row holds NULL in them; NULL
    // must read as the member's zero value.
    EXPECT_EQ(row->Health, 0);
    EXPECT_EQ(row->GridState, "");
    EXPECT_FLOAT_EQ(row->UndosUsed, 0);
    auto columns = RawColumn(db->DBPath(), "select name from pragma_table_info('LevelSaveStateDao')");
    // The row class maps 14 columns: 2 were there already and 12 are added, and with the unmapped
    // Retired that makes 15. Added columns go to the end, so Retired stays at index 2 and table
    // order no longer matches declaration order. Rows must be matched to columns by name, not
    // position.
    EXPECT_EQ(columns.size(), 15u);
    EXPECT_EQ(columns[2], "Retired");
    EXPECT_EQ(columns.back(), "Health");

    LevelSaveStateDao updated = *row;
    updated.Health = 2;
    // Writing must also work on the upgraded table, which has one column more than the row
    // supplies.
    EXPECT_TRUE(db->InsertData(updated));
    EXPECT_EQ(db->GetObjectOrDefault<LevelSaveStateDao>("Id", "lvl-1")->Health, 2);
}

TEST_F(SQLDatabaseTest, InsertReplacesByKeyButAddsForTablesWithoutKey) {
    auto db = Open();
    auto level = LevelProgressDao::FromLevelId(Campaign::CampaignType::Special, "a");
    EXPECT_TRUE(db->InsertData(level));
    level.AttemptCount = 4;
    EXPECT_TRUE(db->InsertData(level));
    auto levels = db->GetTable<LevelProgressDao>();
    // The second insert carried the same Id, so it replaced the first row: one row remains, with
    // the later AttemptCount.
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].AttemptCount, 4);
    EXPECT_EQ(levels[0].Type, Campaign::CampaignType::Special);

    PersistenceMigratedDao migrated;
    migrated.Locale = "fr";
    EXPECT_TRUE(db->InsertData(migrated));
    EXPECT_TRUE(db->InsertData(migrated));
    // With no primary key there is nothing for the replace to conflict with, so two identical rows
    // are kept.
    EXPECT_EQ(db->GetTable<PersistenceMigratedDao>().size(), 2u);
    // Without a primary key a row cannot be deleted by its key: logged, false.
    EXPECT_FALSE(db->DeleteData(migrated));
    EXPECT_TRUE(
        log_.Contains("Failed to delete Quintara::Persistence::PersistenceMigratedDao from DB GamePersistence"));

    EXPECT_TRUE(db->DeleteData(level));
    EXPECT_TRUE(db->GetTable<LevelProgressDao>().empty());
    EXPECT_TRUE(db->ClearTable<PersistenceMigratedDao>());
    EXPECT_TRUE(db->GetTable<PersistenceMigratedDao>().empty());
}

TEST_F(SQLDatabaseTest, ValuesRoundTripThroughEveryColumnType) {
    auto db = Open();
    PackVipBundleOfferDao offer;
    // Quotes and SQL inside a key must survive as plain data both when written and when used for
    // the lookup below. BundleID adds a double quote and a two-byte UTF-8 character.
    offer.TriggerPackId = "pack'; drop table PackVipBundleOfferDao; --";
    offer.BundleID = "b\"1\xc3\xa9";
    // A leap day with a fraction of a second, marked Utc. The column text keeps neither the
    // fraction nor the kind.
    offer.ExpireDate = KVKit::DateTime{2024, 2, 29, 23, 59, 58, 1234567, KVKit::DateTimeKind::Utc};
    offer.State = PackVipBundleOfferState::EndedByVipIap;
    ASSERT_TRUE(db->InsertData(offer));
    EXPECT_EQ(RawColumn(db->DBPath(), "select ExpireDate from PackVipBundleOfferDao"),
              std::vector<std::string>{"2024-02-29 23:59:58"});
    auto read = db->GetObjectOrDefault<PackVipBundleOfferDao>("TriggerPackId", offer.TriggerPackId);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->BundleID, offer.BundleID);
    EXPECT_EQ(read->State, PackVipBundleOfferState::EndedByVipIap);
    EXPECT_EQ(read->ExpireDate.Year, 2024);
    EXPECT_EQ(read->ExpireDate.Second, 58);
    EXPECT_EQ(read->ExpireDate.Ticks, 0);  // whole seconds only
    // The stored text has no zone, so a Utc value comes back marked Local, with its clock fields
    // as they were written and not shifted.
    EXPECT_EQ(read->ExpireDate.Kind, KVKit::DateTimeKind::Local);

    LevelSaveStateDao state;
    state.Id = "x";
    // 12.25 is exact in binary, so widening to double for the column and narrowing back to float
    // loses nothing.
    state.PlaytimeInSeconds = 12.25f;
    state.UndosUsed = 3;
    ASSERT_TRUE(db->InsertData(state));
    EXPECT_FLOAT_EQ(db->GetObjectOrDefault<LevelSaveStateDao>("Id", "x")->PlaytimeInSeconds, 12.25f);
}

TEST_F(SQLDatabaseTest, QueriesBindValuesAndReportFailuresThroughResults) {
    auto db = Open();
    for (const char* id : {"b", "a", "c"}) {
        auto row = LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, id);
        // Rows a and b are completed and c is not, which the counts below rely on. Inserting b
        // first makes the ORDER BY visible in the result.
        row.Completed = std::string(id) != "c";
        db->InsertData(row);
    }
    // The second argument is the log format for a failure, with {0} standing for SQLite's error
    // text; the list after it fills the question marks in order.
    auto done = db->ReadQuery<LevelProgressDao>("SELECT * FROM LevelProgressDao WHERE Completed = ? ORDER BY Id", "{0}",
                                                {true});
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].Id, "a");
    // Text that looks like SQL stays a value.
    EXPECT_FALSE(db->GetObjectOrDefault<LevelProgressDao>("Id", "a' OR '1'='1"));
    // A column name that is not one of the row's is refused before any SQL is built.
    EXPECT_FALSE(db->GetObjectOrDefault<LevelProgressDao>("Id = Id OR 1", "a"));
    EXPECT_TRUE(log_.Contains("No column Id = Id OR 1 in table LevelProgressDao"));

    EXPECT_EQ(db->ExecuteQuery("UPDATE LevelProgressDao SET AttemptCount = ? WHERE Completed = 1", "{0}", {7}), 2);
    // Two completed rows at 7 attempts each make 14; row c still has none.
    EXPECT_EQ(LevelProgressDao::GetTotalLevelAttempts(*db), 14);

    log_.Clear();
    EXPECT_TRUE(db->ReadQuery<LevelProgressDao>("SELECT * FROM Missing", "read failed: {0}", {}).empty());
    EXPECT_TRUE(log_.Contains(Engine::LogType::Error, "read failed: no such table: Missing"));
    // A failed write returns 0, the same as one that matched no row; only the log tells them
    // apart.
    EXPECT_EQ(db->ExecuteQuery("UPDATE Missing SET a = 1", "write failed: {0}", {}), 0);
    EXPECT_TRUE(log_.Contains("write failed: no such table: Missing"));
    // A failed write leaves nothing half done and the connection usable.
    EXPECT_EQ(db->ExecuteQuery("UPDATE LevelProgressDao SET AttemptCount = 1; UPDATE Missing SET a = 1", "{0}", {}), 0);
    // The first UPDATE alone would have set all three rows to 1, a total of 3. Still finding 14
    // shows it was rolled back when the second statement failed.
    EXPECT_EQ(LevelProgressDao::GetTotalLevelAttempts(*db), 14);
}

TEST_F(SQLDatabaseTest, BeginningInsideAnOpenTransactionReachesTheCaller) {
    auto db = Open();
    // A statement that leaves a transaction open makes the next write's begin fail.
    db->ReadQuery<CommonSQLQueries::CompletedCount>("BEGIN", "{0}", {});
    // SQLite doesn't nest transactions, so the begin itself fails. Unlike a failing statement,
    // which is logged and reported by the return value, this surfaces as an exception.
    EXPECT_THROW(db->InsertData(LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, "x")), SqliteError);
}

TEST_F(SQLDatabaseTest, RewriteAcceptsOnlyASoundDatabase) {
    auto db = Open();
    db->InsertData(LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, "live"));

    auto other = Open("Other");
    other->InsertData(LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, "incoming"));
    const auto good = other->GetBytes();
    auto corrupt = good;
    corrupt.resize(corrupt.size() / 2);  // a cut copy: the header promises pages that are gone
    auto scrambled = good;
    // SQLite's file header takes the first 100 bytes, so starting there leaves it intact and
    // damages only what follows, at offsets 100, 107, 114 and so on. A check of the header alone
    // would accept these bytes.
    for (size_t i = 100; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5A;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // SQLite treats a zero-length file as a valid new database, so the empty case can't be caught
    // by a failing open. The foreign case has no SQLite header at all.
    const std::vector<Case> refused = {
        {"empty", {}}, {"foreign", std::vector<uint8_t>(4096, 'x')}, {"cut", corrupt}, {"scrambled", scrambled}};
    for (const auto& c : refused) {
        EXPECT_FALSE(db->RewriteDatabase(c.bytes)) << c.name;
        EXPECT_TRUE(db->GetObjectOrDefault<LevelProgressDao>("Id", "live")) << c.name;
        // A refusal must leave the live content in place and no incoming file beside the database.
        EXPECT_FALSE(std::filesystem::exists(db->DBPath() + ".incoming")) << c.name;
    }
    EXPECT_TRUE(log_.Contains("Refused to rewrite DB GamePersistence"));

    EXPECT_TRUE(db->RewriteDatabase(good));
    // The rewrite replaces the content and doesn't merge it: the old row is gone once the new one
    // is there.
    EXPECT_FALSE(db->GetObjectOrDefault<LevelProgressDao>("Id", "live"));
    EXPECT_TRUE(db->GetObjectOrDefault<LevelProgressDao>("Id", "incoming"));
    // Every table is there again, even those the incoming file lacked.
    EXPECT_TRUE(db->InsertData(CompletedOnboardingDao{CompletedOnboarding::FirstPlay}));
}

TEST_F(SQLDatabaseTest, BytesDeletionAndConnectionNotices) {
    auto db = Open();
    EXPECT_FALSE(db->GetBytes().empty());
    db->Dispose();
    // The first disposal has a connection to close and stays quiet; the second finds none and only
    // warns.
    EXPECT_FALSE(log_.Contains("Cant close a null connection"));
    db->Dispose();
    EXPECT_TRUE(log_.Contains(Engine::LogType::Warning, "Cant close a null connection with: " + db->DBPath()));
    // Writes and reads after disposal are refused and logged rather than crashing the caller.
    EXPECT_FALSE(db->InsertData(LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, "late")));
    EXPECT_EQ(db->ExecuteQuery("DELETE FROM LevelProgressDao", "{0}", {}), 0);
    EXPECT_TRUE(db->GetTable<LevelProgressDao>().empty());
    EXPECT_TRUE(log_.Contains("DB GamePersistence is closed; the write is dropped"));
    db->DeleteDatabaseFile();
    EXPECT_FALSE(std::filesystem::exists(db->DBPath()));
    // With the file gone there is nothing to copy, and the result is empty instead of an error.
    EXPECT_TRUE(db->GetBytes().empty());
}

// A reader may keep what it derived from the rows while the stamp stands: every write primitive
// moves it, whether it changed a row, failed or found nothing; reads and copies leave it; no two
// databases share one, so a database opened anew never answers for an older one.
TEST_F(SQLDatabaseTest, EveryWriteMovesTheChangeStampAndReadsLeaveIt) {
    auto db = Open();
    const auto row = LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, "level");
    const auto other = Open("Other");
    EXPECT_NE(db->ChangeStamp(), other->ChangeStamp());
    struct Case {
        const char* name;
        std::function<void()> act;
        bool moves;
    };
    // The cases share one database and run in this order, so each starts from the state the
    // previous ones left. Dispose has to come after everything that needs an open connection, and
    // the last two act on the closed database.
    const std::vector<Case> cases = {
        {"insert", [&] { db->InsertData(row); }, true},
        {"read a table", [&] { db->GetTable<LevelProgressDao>(); }, false},
        {"read a row", [&] { db->GetObjectOrDefault<LevelProgressDao>("Id", "level"); }, false},
        {"read a query", [&] { db->ReadQuery<LevelProgressDao>("SELECT * FROM LevelProgressDao", "{0}", {}); }, false},
        {"copy the bytes", [&] { db->GetBytes(); }, false},
        {"statement", [&] { db->ExecuteQuery("UPDATE LevelProgressDao SET Completed = 1", "{0}", {}); }, true},
        {"statement that changes nothing", [&] { db->ExecuteQuery("DELETE FROM LevelProgressDao WHERE 0", "{0}", {}); },
         true},
        {"failed statement", [&] { db->ExecuteQuery("UPDATE Nowhere SET A = 1", "{0}", {}); }, true},
        {"delete", [&] { db->DeleteData(row); }, true},
        {"clear", [&] { db->ClearTable<LevelProgressDao>(); }, true},
        {"rewrite", [&] { db->RewriteDatabase(other->GetBytes()); }, true},
        {"refused rewrite", [&] { db->RewriteDatabase({}); }, true},
        {"dispose", [&] { db->Dispose(); }, true},
        {"write after dispose", [&] { db->InsertData(row); }, true},
        {"delete the file", [&] { db->DeleteDatabaseFile(); }, true},
    };
    for (const auto& c : cases) {
        // Taken anew for each case, so a move caused by one action can't hide that the next one
        // made none.
        const auto before = db->ChangeStamp();
        c.act();
        EXPECT_EQ(db->ChangeStamp() != before, c.moves) << c.name;
        // The other database is only read during the loop, so its stamp should stand still; this
        // checks that no move lands on it, even after its bytes were copied in.
        EXPECT_NE(db->ChangeStamp(), other->ChangeStamp()) << c.name;
    }
}

}  // namespace
}  // namespace Quintara::Persistence

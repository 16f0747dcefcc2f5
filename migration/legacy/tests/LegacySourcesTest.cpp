/*
 * Checks how legacy JSON tokens are read and how a legacy save is loaded from a device folder or a
 * downloaded archive. The save tests build real database files in a temporary folder with
 * LegacySaveBuilder, load them through the static loaders and compare the caches, flags and play
 * day with what was put in. They also look at the disk afterwards, since which files stay, change
 * or vanish is part of the behaviour under test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "migration/legacy/JsonHelper.h"
#include "migration/legacy/LegacyDatabaseFiles.h"
#include "migration/testsupport/LegacySaveBuilder.h"

namespace Quintara::Migration {
namespace {

using Testing::LegacySaveBuilder;

// Binary mode keeps each byte as stored, which the before and after comparisons and the archive
// entries built from database files rely on.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One document holds a member for each kind of token, so the typed readers are compared on the
// same input.
TEST(JsonHelper, ReadsTokensInTheInvariantCulture) {
    const auto node = JsonHelper::ParseJson(
        R"({"int":12,"text":"7","decimal":2.5,"comma":"2,5","bool":"TRUE","no":false,"obj":{"a":"b\"c"}})");
    struct Case {
        std::string key;
        bool intOk, floatOk;
        int asInt;
        float asFloat;
    };
    // The integer reader stops at the point of 2.5 and throws, while the float reader takes it.
    // "2,5" fails in both because a comma is never a decimal separator here. An absent key is no
    // error and yields 0.
    for (const Case& c : std::vector<Case>{{"int", true, true, 12, 12},
                                           {"text", true, true, 7, 7},
                                           {"decimal", false, true, 0, 2.5f},
                                           {"comma", false, false, 0, 0},
                                           {"absent", true, true, 0, 0}}) {
        SCOPED_TRACE(c.key);
        if (c.intOk)
            EXPECT_EQ(JsonHelper::ChildToInt(node, c.key), c.asInt);
        else
            EXPECT_THROW(JsonHelper::ChildToInt(node, c.key), LegacyJsonError);
        if (c.floatOk)
            EXPECT_FLOAT_EQ(JsonHelper::ChildToFloat(node, c.key), c.asFloat);
        else
            EXPECT_THROW(JsonHelper::ChildToFloat(node, c.key), LegacyJsonError);
    }
    // The token is lower-cased before the comparison, so the string "TRUE" counts as true just
    // like a bare true.
    EXPECT_TRUE(JsonHelper::ChildToBool(node, "bool"));
    EXPECT_FALSE(JsonHelper::ChildToBool(node, "no"));
    EXPECT_FALSE(JsonHelper::ChildToBool(node, "absent"));
    // ChildToString prints JSON, so the quotes stay around a string, unlike the text TokenText
    // gives.
    EXPECT_EQ(JsonHelper::ChildToString(node, "text"), "\"7\"");
    EXPECT_EQ(JsonHelper::ChildToString(node, "obj"), R"({"a":"b\"c"})");
    EXPECT_EQ(JsonHelper::ChildToString(node, "absent"), "");
    // Empty and cut-off texts fail to parse; the array and the string are valid JSON but not
    // objects. Each case ends in the same exception type.
    for (const char* bad : {"", "[1,2]", "\"text\"", "{\"a\":"})
        EXPECT_THROW(JsonHelper::ParseJson(bad), LegacyJsonError);
}

class LegacySourcesTest : public ::testing::Test {
protected:
    // Each call opens the files again, so a test may rebuild the "old" folder between reads.
    std::shared_ptr<LegacyDatabaseFiles> Read() { return LegacyDatabaseFiles::ReadLegacyDatabase(dir_ / "old"); }

    Engine::Testing::TempDir dir_;
    Engine::Testing::LogCapture log_;
};

TEST_F(LegacySourcesTest, TheDeviceCopyIsReadIntoCachesAndLeftUnchanged) {
    // The credits document is stored twice on purpose: both rows must reach the cache, but the
    // lookup has to settle on the first, with 10 and not 99.
    LegacySaveBuilder()
        .Document("KVCreditsFile.json", R"({"kCreditSoftCurrency":10})")
        .Document("KVCreditsFile.json", R"({"kCreditSoftCurrency":99})")
        .Document("KVSettingsFile.json", R"({"LastTimePlayed":1520000000})")
        .Field("Localization", "locale", "\"de\"")
        .WriteTo(dir_ / "old");
    // Taken before the first read, so that the comparison at the end covers opening, querying and
    // closing.
    const auto tablesBefore = Bytes(dir_ / "old" / "tables.db");
    const auto persistenceBefore = Bytes(dir_ / "old" / "Persistence.sqlite3");
    {
        const auto source = Read();
        EXPECT_TRUE(source->HasSave);
        ASSERT_EQ(source->TablesCache.size(), 3u);
        ASSERT_EQ(source->PersistenceCache.size(), 1u);
        ASSERT_TRUE(source->KVCreditsJson);
        EXPECT_EQ(source->KVCreditsJson->content, R"({"kCreditSoftCurrency":10})");
        // 2018-03-02 14:13:20 UTC: the day at 00:00.
        EXPECT_EQ(std::chrono::system_clock::to_time_t(source->lastTimePlayed), 1519948800);
        source->Dispose();
        EXPECT_FALSE(source->tables);
        EXPECT_FALSE(source->persistence);
        // The second call meets null handles and an empty path and must do nothing; the destructor
        // then makes a third.
        source->Dispose();
    }
    EXPECT_EQ(Bytes(dir_ / "old" / "tables.db"), tablesBefore);
    EXPECT_EQ(Bytes(dir_ / "old" / "Persistence.sqlite3"), persistenceBefore);
}

TEST_F(LegacySourcesTest, LastPlayDayAndMissingFiles) {
    struct Case {
        std::string settings;
        std::optional<time_t> day;  // none: the construction time
    };
    // "abc" is no integer and falls back to second 0. 86399 is the last second of the first epoch
    // day, so rounding down gives 0 too. Without the key the construction time stays.
    for (const Case& c : std::vector<Case>{{R"({"LastTimePlayed":"abc"})", 0},
                                           {R"({"LastTimePlayed":86399})", 0},
                                           {R"({"other":1})", std::nullopt}}) {
        SCOPED_TRACE(c.settings);
        // Cleared for each case, so no row of the preceding save can be found first.
        std::filesystem::remove_all(dir_ / "old");
        LegacySaveBuilder().Document("KVSettingsFile.json", c.settings).WriteTo(dir_ / "old");
        const auto before = std::chrono::system_clock::now();
        const auto source = Read();
        if (c.day)
            EXPECT_EQ(std::chrono::system_clock::to_time_t(source->lastTimePlayed), *c.day);
        else
            EXPECT_GE(source->lastTimePlayed, before - std::chrono::seconds(1));
    }

    std::filesystem::remove_all(dir_ / "old");
    // Only a tables file sets HasSave; a persistence file alone is still opened and cached.
    LegacySaveBuilder().Field("BuyDailyData", "seenExplanation", "1").WriteTo(dir_ / "old");
    const auto persistenceOnly = Read();
    EXPECT_FALSE(persistenceOnly->HasSave);
    EXPECT_EQ(persistenceOnly->PersistenceCache.size(), 1u);
    persistenceOnly->Dispose();
    EXPECT_FALSE(persistenceOnly->persistence) << "the persistence handle is closed also without a tables file";

    EXPECT_FALSE(LegacyDatabaseFiles::ReadLegacyDatabase(std::nullopt)->HasSave);
    EXPECT_FALSE(LegacyDatabaseFiles::ReadLegacyDatabase(dir_ / "nowhere")->HasSave);
    // Looking for a save in a missing folder must not create that folder.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "nowhere"));

    std::filesystem::remove_all(dir_ / "old");
    // A broken settings document makes Init throw, and the loader lets the error through.
    LegacySaveBuilder().Document("KVSettingsFile.json", "{broken").WriteTo(dir_ / "old");
    EXPECT_THROW(Read(), LegacyJsonError);
}

TEST_F(LegacySourcesTest, TheCloudCopyIsWrittenBesideItsPathAndOnlyItsTablesFileRemoved) {
    LegacySaveBuilder()
        .Document("KVCreditsFile.json", "{}")
        .Field("Localization", "locale", "\"es\"")
        .WriteTo(dir_ / "src");
    // Covers the three ways an entry is handled: opened as tables, opened as persistence, or just
    // written, as with notes.txt.
    const std::vector<LegacyDatabaseFiles::ArchiveFile> archive = {
        {"db/tables.db", Bytes(dir_ / "src" / "tables.db")},
        {"db/Persistence.sqlite3", Bytes(dir_ / "src" / "Persistence.sqlite3")},
        {"notes.txt", "hello"}};
    auto source = LegacyDatabaseFiles::LoadCloudSaveDatabase(archive, dir_ / "data");
    EXPECT_TRUE(source->HasSave);
    EXPECT_EQ(source->TablesCache.size(), 1u);
    EXPECT_EQ(source->PersistenceCache.size(), 1u);
    // The suffix follows the whole file name, extension included, and the "db" folder of the
    // archive path is kept.
    const auto tablesCopy = dir_ / "data" / "db" / "tables.db_cloudmigration";
    EXPECT_EQ(source->databasePath, tablesCopy.string());
    EXPECT_EQ(Bytes(dir_ / "data" / "notes.txt_cloudmigration"), "hello");
    source->Dispose();
    EXPECT_FALSE(std::filesystem::exists(tablesCopy));
    // Dispose deletes only the path held in databasePath, so the persistence copy stays on disk.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "db" / "Persistence.sqlite3_cloudmigration"));

    EXPECT_FALSE(LegacyDatabaseFiles::LoadCloudSaveDatabase(std::nullopt, dir_ / "data")->HasSave);
    // "readme" matches neither database name: it is written to disk, yet no handle is opened and
    // HasSave stays false.
    const auto other = LegacyDatabaseFiles::LoadCloudSaveDatabase(
        std::vector<LegacyDatabaseFiles::ArchiveFile>{{"readme", "x"}}, dir_ / "data");
    EXPECT_FALSE(other->HasSave);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "readme_cloudmigration"));

    // The first two contain a ".." part, the third has a root and the last is empty; InsideFolder
    // refuses each before anything is written.
    for (const char* entry : {"../escape.db", "db/../../escape.db", "/tmp/escape.db", ""}) {
        SCOPED_TRACE(entry);
        EXPECT_THROW(LegacyDatabaseFiles::LoadCloudSaveDatabase(
                         std::vector<LegacyDatabaseFiles::ArchiveFile>{{entry, "x"}}, dir_ / "data"),
                     std::runtime_error);
    }
    // Both climbing entries would have landed here, one level above the data folder.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "escape.db_cloudmigration"));
}

}  // namespace
}  // namespace Quintara::Migration

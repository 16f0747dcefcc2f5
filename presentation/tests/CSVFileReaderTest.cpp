/*
 * Checks the CSV reader on in-memory text, from single lines through rows of fields to whole
 * language tables, and the step that carries a stored language from an SQLite file into the player
 * preference. The reader is consumed front to back, each call continuing where the last one
 * stopped. The migration tests build a real database under the persistent data path, run the
 * migration and read the preference back.
 */
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/testsupport/LogCapture.h"
#include "presentation/ostrellocalization/CSVFileReader.h"
#include "presentation/ostrellocalization/LocalizationMigration.h"
#include "presentation/tests/LocalizationTestSupport.h"

using OstrelLocalization::CSVFileReader;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// Every row the reader gives, until it gives nothing.
Rows ReadRows(const std::string& csv, char field = ',', char text = '"') {
    // The reader keeps its position, so each call needs a fresh one.
    CSVFileReader reader(csv, field, text);
    Rows rows;
    while (auto row = reader.ReadLineCSV()) rows.push_back(*row);
    return rows;
}

}  // namespace

TEST(CSVFileReader, RowsAndFields) {
    struct Case {
        const char* name;
        std::string csv;
        Rows rows;
    };
    // In the raw string of the escaped line break the input holds a backslash and an n, two
    // characters that the reader turns into one line feed. An unterminated quote yields no row at
    // all, not even the field k before it.
    const std::vector<Case> cases = {
        {"plain", "a,b,c\nd,e", {{"a", "b", "c"}, {"d", "e"}}},
        {"blank and CR LF lines are skipped", "\r\n\na,b\r\n\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"trailing delimiter adds no field", "a,b,", {{"a", "b"}}},
        {"empty middle field", "a,,b", {{"a", "", "b"}}},
        {"quoted delimiter", R"(k,"x, y",z)", {{"k", "x, y", "z"}}},
        {"doubled quotes", R"(k,"say ""hi""")", {{"k", R"(say "hi")"}}},
        {"escaped line break", R"(k,one\ntwo)", {{"k", "one\ntwo"}}},
        {"quoted field over two lines",
         "k,\"first\nsecond\",z\nnext,row",
         {{"k", "first\nsecond", "z"}, {"next", "row"}}},
        {"unterminated quote gives nothing", "k,\"open\nstill open", {}},
        {"other delimiters", "k;'a;b';c", {{"k", "a;b", "c"}}},
    };
    for (const auto& c : cases) {
        // A semicolon anywhere in the text selects the other delimiters, so a comma-separated case
        // that contains one would be read with the wrong pair.
        const bool custom = c.csv.find(';') != std::string::npos;
        EXPECT_EQ(custom ? ReadRows(c.csv, ';', '\'') : ReadRows(c.csv), c.rows) << c.name;
    }
}

TEST(CSVFileReader, ReadLineStopsAtEitherTerminator) {
    CSVFileReader reader(std::string("one\r\ntwo\n\nthree"));
    EXPECT_EQ(reader.ReadLine(false), "one");
    EXPECT_EQ(reader.ReadLine(false), "");  // the LF of CR LF
    EXPECT_EQ(reader.ReadLine(false), "two");
    // Passing true skips empty lines: after "two" a blank line is next, and the call goes on to
    // "three".
    EXPECT_EQ(reader.ReadLine(true), "three");
    EXPECT_EQ(reader.ReadLine(true), std::nullopt);
}

TEST(CSVFileReader, ReadAllBuildsLanguageMaps) {
    CSVFileReader reader(std::string("key,en,de\nTitle,Puzzle,Rätsel\nlonely\nPlay,Play,Spielen\n"));
    const auto texts = reader.ReadAllCSV();
    EXPECT_EQ(texts.KeyList(), (std::vector<std::string>{"en", "de"}));
    EXPECT_EQ(*texts.Find("de")->Find("Title"), "Rätsel");
    // The row "lonely" has a key but no texts and leaves no entry in the map; the rows after it
    // are still read.
    EXPECT_EQ(texts.Find("en")->KeyList(), (std::vector<std::string>{"Title", "Play"}));

    CSVFileReader repeated(std::string("key,en\nA,1\nA,2\n"));
    // A repeated key is an error; the later text does not replace the earlier one.
    EXPECT_THROW(repeated.ReadAllCSV(), std::invalid_argument);
}

class LocalizationMigrationTest : public PresentationTest::LocalizationFixture {
protected:
    void MakeDatabase(const char* sql) {
        sqlite3* db = nullptr;
        // The migration looks for this same file. Opening it here creates it when absent.
        const auto path = Engine::Application::PersistentDataPath() / "LocalizationDB.db";
        ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        // Closes the connection before the migration opens the file for itself.
        sqlite3_close(db);
    }
};

TEST_F(LocalizationMigrationTest, MovesTheStoredLanguageIntoThePreference) {
    // The row of instance 1 decides, although instance 2 was inserted first.
    MakeDatabase(
        "CREATE TABLE LocalizationDao (DatabaseInstance INTEGER, CurrentLanguage TEXT);"
        "INSERT INTO LocalizationDao VALUES (2, 'fr'), (1, 'de');");
    OstrelLocalization::Persistence::LocalizationMigration::MigrateCurrentLanguageFromDatabaseToPlayerPrefs();
    EXPECT_EQ(StoredLanguage(), "de");
}

TEST_F(LocalizationMigrationTest, MissingFileOrTableChangesNothing) {
    // The null case has to come first: it needs the database file to be absent, and the second
    // case creates it. The cast gives both list elements the same type, which the loop needs.
    for (const char* sql : {static_cast<const char*>(nullptr), "CREATE TABLE Other (x INTEGER);"}) {
        if (sql) MakeDatabase(sql);
        // A new capture for each case, so the message of the first cannot satisfy the check of the
        // second.
        Engine::Testing::LogCapture logs;
        OstrelLocalization::Persistence::LocalizationMigration::MigrateCurrentLanguageFromDatabaseToPlayerPrefs();
        EXPECT_TRUE(logs.Contains(Engine::LogType::Log, "LocalizationDB not found, migration is not needed"));
        EXPECT_EQ(StoredLanguage(), "");
        // Reading never creates the file.
        if (!sql) {
            EXPECT_FALSE(std::filesystem::exists(Engine::Application::PersistentDataPath() / "LocalizationDB.db"));
        }
    }
}

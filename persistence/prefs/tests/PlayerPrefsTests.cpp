/*
 * Checks the typed preferences end to end, from the KVPlayerPrefs facade through the
 * database-backed implementation to rows in a real SQLite file. The fixture gives each test its
 * own file in a temporary folder by replacing the LibraryDatabase instance, and the preferences
 * pick it up because they ask for that instance on each call. Assertions look at the value read
 * back, the raw row with its type name, and the captured log. A second, read-only connection tells
 * whether a set committed anything.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/sql/LibraryDatabase.h"
#include "persistence/sql/SqliteConnection.h"

namespace Quintara::Persistence {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { LibraryDatabase::SetInstance(std::make_shared<LibraryDatabase>(Path())); }
    void TearDown() override {
        // Reset by hand because members are destroyed in reverse order: dir_ would go before
        // watcher_, while the connection still had the file open.
        watcher_.reset();
        LibraryDatabase::SetInstance(nullptr);
    }
    std::string Path() const { return (dir_ / "data" / "KVDatabase.db").string(); }
    // Reads the row past the preferences layer, so a test sees the stored text and type name
    // rather than a converted value.
    std::optional<KVUserPrefs> Row(const std::string& id) {
        return LibraryDatabase::Instance()->LoadById<KVUserPrefs>(id);
    }
    // The data version another connection of its own sees, which every write committed on the
    // game's connection moves on (in the file or in its write-ahead log).
    std::int64_t Commits() {
        // Opened once and kept, since SQLite's data_version values can only be compared when they
        // come from the same connection.
        if (!watcher_) watcher_ = std::make_unique<SqliteConnection>(Path(), SqliteConnection::Access::ReadOnly);
        auto statement = watcher_->Prepare("pragma data_version");
        return statement->Step() ? statement->GetInt64(0) : -1;
    }
    std::unique_ptr<SqliteConnection> watcher_;

    Engine::Testing::TempDir dir_;
    Engine::Testing::LogCapture log_;
};

TEST_F(PlayerPrefsTest, StoresJsonTextWithTheTypeName) {
    auto& prefs = KVPlayerPrefs::Instance();
    prefs.Set<bool>("b", true);
    prefs.Set<int>("i", 42);
    // 1 << 40 does not fit in 32 bits, so a value narrowed on the way would not come back as
    // 1099511627776.
    prefs.Set<int64_t>("l", int64_t{1} << 40);
    prefs.Set<std::string>("s", "abc");
    prefs.Set<KVKit::DateTime>("d", KVKit::DateTime{});
    struct Case {
        const char* id;
        const char* data;
        const char* type;
    };
    for (const auto& c : {Case{"b", "true", "System.Boolean"}, Case{"i", "42", "System.Int32"},
                          Case{"l", "1099511627776", "System.Int64"}, Case{"s", "\"abc\"", "System.String"},
                          Case{"d", "\"0001-01-01T00:00:00\"", "System.DateTime"}}) {
        auto row = Row(c.id);
        ASSERT_TRUE(row) << c.id;
        EXPECT_EQ(row->data, c.data) << c.id;
        EXPECT_EQ(row->objectFullNameType, c.type) << c.id;
    }
    EXPECT_EQ(Row("i")->ToString(), "[KVUserPrefs] (System.Int32) i  = 42");
    EXPECT_EQ(prefs.Get<int64_t>("l", 0), int64_t{1} << 40);
    EXPECT_EQ(prefs.Get<std::string>("s", ""), "abc");
    EXPECT_EQ(prefs.GetAllUserPrefs().size(), 5u);
}

TEST_F(PlayerPrefsTest, GetReadsAcrossTypesAndFallsBackToTheDefault) {
    auto& prefs = KVPlayerPrefs::Instance();
    EXPECT_EQ(prefs.Get<int>("missing", 17), 17);
    EXPECT_FALSE(prefs.HasKey("missing"));
    EXPECT_TRUE(prefs.GetAllUserPrefs().empty());

    // The row holds the text 1 under an integer type; asking for a flag turns it into true, and 0
    // into false, whatever default is passed.
    prefs.Set<int>("toggle", 1);
    EXPECT_TRUE(prefs.Get<bool>("toggle", false));
    prefs.Set<int>("toggle", 0);
    EXPECT_FALSE(prefs.Get<bool>("toggle", true));
    EXPECT_EQ(prefs.Get<int64_t>("toggle", 9), 0);

    // The same key now changes type: the row is replaced, not added to, so the count stays at one.
    prefs.Set<std::string>("toggle", "later");
    EXPECT_EQ(prefs.GetAllUserPrefs().size(), 1u);
    EXPECT_EQ(Row("toggle")->objectFullNameType, "System.String");
    // Stored text that does not read as the asked type: logged, and the default.
    EXPECT_EQ(prefs.Get<int>("toggle", 5), 5);
    EXPECT_TRUE(log_.Contains("Preference 'toggle' cannot be read"));

    // Inserted straight into the table because Set writes its text through JsonWriter; this
    // reaches the branch where parsing itself throws.
    LibraryDatabase::Instance()->InsertData(KVUserPrefs{{"garbled", "{{{"}, "System.Int32"});
    EXPECT_EQ(prefs.Get<int>("garbled", 3), 3);

    std::string text = "x";
    // A failed TryGet still overwrites the output: "x" becomes the empty string.
    EXPECT_FALSE(prefs.TryGet<std::string>("missing", text));
    EXPECT_EQ(text, "");
    prefs.Set<int>("n", 12);
    int number = 0;
    EXPECT_TRUE(prefs.TryGet<int>("n", number));
    EXPECT_EQ(number, 12);
}

TEST_F(PlayerPrefsTest, SettingTheStoredValueAgainWritesNothing) {
    auto& prefs = KVPlayerPrefs::Instance();
    prefs.Set<bool>("flag", true);
    prefs.Set<int>("count", 1);
    // Taken after the first two sets, which do write, so that only the repeated ones are measured.
    const std::int64_t before = Commits();
    prefs.Set<bool>("flag", true);
    prefs.Set<int>("count", 1);
    EXPECT_EQ(Commits(), before);
    // A new value, or the same text under another type, is written.
    struct Case {
        const char* what;
        std::function<void()> set;
    };
    // The cases run in order and build on each other: the first leaves "count" as 2 under Int32,
    // so the second stores identical text and differs only in the type name.
    for (const auto& c : {Case{"new value", [&] { prefs.Set<int>("count", 2); }},
                          Case{"other type", [&] { prefs.Set<int64_t>("count", 2); }},
                          Case{"new key", [&] { prefs.Set<bool>("other", true); }}}) {
        const std::int64_t earlier = Commits();
        c.set();
        EXPECT_GT(Commits(), earlier) << c.what;
    }
    EXPECT_EQ(Row("count")->objectFullNameType, "System.Int64");
    // Reading converts the stored text and does not compare type names, so an Int64 row answers a
    // request for int.
    EXPECT_EQ(prefs.Get<int>("count", 0), 2);
}

TEST_F(PlayerPrefsTest, DeleteValueRemovesOnlyExistingRows) {
    auto& prefs = KVPlayerPrefs::Instance();
    prefs.Set<int>("k", 1);
    prefs.DeleteValue("absent");
    EXPECT_TRUE(log_.Contains(Engine::LogType::Warning, "There is no such element in the table to be deleted"));
    EXPECT_TRUE(prefs.HasKey("k"));
    prefs.DeleteValue("k");
    EXPECT_FALSE(prefs.HasKey("k"));
}

TEST_F(PlayerPrefsTest, FreshFileGetsBothTablesAndALaterStartReopensIt) {
    EXPECT_TRUE(std::filesystem::exists(Path()));
    EXPECT_TRUE(log_.Contains("Created LibraryDatabase successfully!"));
    EXPECT_TRUE(LibraryDatabase::Instance()->HasTable<KVUserPrefs>());
    EXPECT_TRUE(LibraryDatabase::Instance()->HasTable<KVObjectToDisk>());
    KVPlayerPrefs::Set<int>("kept", 8);

    // Cleared so that the check below sees only messages from the second opening.
    log_.Clear();
    LibraryDatabase::SetInstance(nullptr);
    LibraryDatabase::SetInstance(std::make_shared<LibraryDatabase>(Path()));
    EXPECT_FALSE(log_.Contains("Created LibraryDatabase successfully!"));
    EXPECT_EQ(KVPlayerPrefs::Get<int>("kept", 0), 8);
}

TEST_F(PlayerPrefsTest, AnExistingFileWithoutTablesReadsAsEmptyAndCreatesOnWrite) {
    const std::string path = (dir_ / "bare.db").string();
    { SqliteConnection create(path); }  // an empty database file
    // Replaces the database made in SetUp with one whose file exists but has no tables; opening it
    // does not add them, the first Set does.
    LibraryDatabase::SetInstance(std::make_shared<LibraryDatabase>(path));
    EXPECT_FALSE(LibraryDatabase::Instance()->HasTable<KVUserPrefs>());
    EXPECT_EQ(KVPlayerPrefs::Get<int>("k", 4), 4);
    EXPECT_FALSE(KVPlayerPrefs::HasKey("k"));
    KVPlayerPrefs::Set<int>("k", 6);
    EXPECT_EQ(KVPlayerPrefs::Get<int>("k", 4), 6);
    KVPlayerPrefs::DeleteValue("nope");
    EXPECT_TRUE(log_.Contains("There is no such element in the table to be deleted"));
}

}  // namespace
}  // namespace Quintara::Persistence

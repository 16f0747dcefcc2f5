/*
 * Tests the two database files of a data folder against real SQLite files in temporary folders.
 * One group holds the write lock from a second connection and checks that writes land once it is
 * released, or fail with a logged reason when it is held too long. The other group puts damaged or
 * sound bytes at the database path, opens it, and then compares the files left on disk and the
 * error lines. The log capture must exist before a database is opened, so that messages from its
 * construction are recorded.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/dao/CompletedOnboardingDao.h"
#include "persistence/dao/GameTables.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/prefs/KVUserPrefs.h"
#include "persistence/sql/LibraryDatabase.h"
#include "persistence/sql/SQLDatabase.h"

namespace Quintara::Persistence {
namespace {

using Clock = std::chrono::steady_clock;

// Binary mode keeps the bytes exact for comparison. A missing file reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the bytes are written out before a
// database opens the path.
void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Rows differ just in their id, which the tests later use to look them up.
KVUserPrefs Pref(const std::string& id) {
    KVUserPrefs row;
    row.id = id;
    row.data = "1";
    row.objectFullNameType = "System.Int32";
    return row;
}

LevelProgressDao Level(const std::string& id) {
    return LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, id);
}

// Another connection, in this process as another game process would be, that holds the write
// lock of a database file (BEGIN IMMEDIATE) for a while on its own thread.
class WriteLockHolder {
public:
    // Returns once the thread has tried to take the lock, so a write started afterwards meets it
    // instead of racing it.
    WriteLockHolder(const std::string& path, std::chrono::milliseconds hold) {
        std::promise<void> locked;
        auto taken = locked.get_future();
        // The promise is moved into the lambda, and setting it changes the captured copy, hence
        // mutable.
        thread_ = std::thread([path, hold, locked = std::move(locked)]() mutable {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            const bool ok = sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr) == SQLITE_OK;
            // Signalled whether or not the lock was obtained, so the constructor is released
            // either way; a lock that was not obtained is not held and the thread ends at once.
            locked.set_value();
            if (ok) {
                std::this_thread::sleep_for(hold);
                sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
            }
            sqlite3_close(db);
        });
        taken.wait();
    }
    // Waits for the rest of the hold time. Destroying a thread that was not joined would end the
    // process.
    ~WriteLockHolder() { thread_.join(); }

private:
    std::thread thread_;
};

class DatabaseWriteLockTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the folder, declared first, outlives both
    // databases and their open files. The log capture likewise starts before they are constructed.
    Engine::Testing::TempDir dir_;
    Engine::Testing::LogCapture log_;
    LibraryDatabase framework_{(dir_ / "KVDatabase.db").string()};
    SQLDatabase game_{"GamePersistence", dir_ / "GamePersistence.db", GameTables::All()};
};

// Every write of both databases takes the write lock first, so a lock another connection holds
// for a moment is waited for (the busy timeout) and the write lands.
TEST_F(DatabaseWriteLockTest, EveryWriteWaitsForALockHeldByAnotherConnectionAndLands) {
    // Rows the delete and update cases need are stored before the lock is contended.
    framework_.InsertData(Pref("gone"));
    framework_.InsertData(Pref("deleted"));
    game_.InsertData(Level("deleted"));
    game_.InsertData(Level("updated"));
    struct Case {
        const char* name;
        bool frameworkDatabase;
        std::function<bool()> write;  // true when the write reported success and its effect is there
    };
    // The order matters: each clear comes last for its database, because the delete and update
    // cases need their rows still present.
    const std::vector<Case> cases = {
        {"framework insert", true,
         [&] { return framework_.InsertData(Pref("new")) && framework_.HasKey<KVUserPrefs>("new"); }},
        {"framework list insert", true,
         [&] {
             return framework_.InsertData(std::vector<KVUserPrefs>{Pref("l1"), Pref("l2")}) &&
                    framework_.HasKey<KVUserPrefs>("l2");
         }},
        {"framework delete", true,
         [&] {
             framework_.DeleteValue<KVUserPrefs>("deleted");
             return !framework_.HasKey<KVUserPrefs>("deleted");
         }},
        {"framework clear", true,
         [&] { return framework_.ClearTable<KVUserPrefs>() && framework_.GetTable<KVUserPrefs>().empty(); }},
        {"game insert", false,
         [&] {
             return game_.InsertData(CompletedOnboardingDao{CompletedOnboarding::FirstPlay}) &&
                    CompletedOnboardingDao::IsOnboardingCompleted(game_, CompletedOnboarding::FirstPlay);
         }},
        {"game delete", false,
         [&] {
             return game_.DeleteData(Level("deleted")) && !game_.GetObjectOrDefault<LevelProgressDao>("Id", "deleted");
         }},
        {"game statement", false,
         [&] {
             // Exactly one affected row is expected, which depends on "updated" having been stored
             // above.
             return game_.ExecuteQuery("UPDATE LevelProgressDao SET AttemptCount = 5 WHERE Id = ?", "{0}",
                                       {"updated"}) == 1;
         }},
        {"game clear", false,
         [&] { return game_.ClearTable<LevelProgressDao>() && game_.GetTable<LevelProgressDao>().empty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Locks the file the case writes to; a lock on the other file would not affect it.
        const auto& path = c.frameworkDatabase ? framework_.DBPath() : game_.DBPath();
        const auto start = Clock::now();
        bool written = false;
        {
            // 300 ms lies well under the 2000 ms busy timeout set by SqliteConnection, so the lock
            // is gone before a waiting write gives up. The inner block ends the holder before the
            // next case starts.
            WriteLockHolder holder(path, std::chrono::milliseconds(300));
            written = c.write();
        }
        EXPECT_TRUE(written);
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(250)) << "the write waited for the lock";
    }
    // Waiting out a short lock must leave no trace in the error log.
    EXPECT_EQ(log_.Count(Engine::LogType::Error, "locked"), 0);
}

TEST_F(DatabaseWriteLockTest, AWriteStillLockedAfterTheBusyTimeoutFailsAndSaysSo) {
    // 2600 ms outlasts the 2000 ms busy timeout by 600 ms, so the insert gives up while the lock
    // is still held.
    WriteLockHolder holder(game_.DBPath(), std::chrono::milliseconds(2600));
    EXPECT_FALSE(game_.InsertData(Level("late")));
    // The line names the row type's qualified name and the database, and ends with SQLite's own
    // message.
    EXPECT_TRUE(log_.Contains(Engine::LogType::Error,
                              "Failed to save Quintara::Persistence::LevelProgressDao in DB GamePersistence with error "
                              "database is locked"));
}

// The two database files of a data folder, each opened the way start-up opens it; `write`
// stores a row and reads it back through the opened database.
struct DatabaseKind {
    const char* file;
    // True when the stored row was found again. The database is local to the function, so it is
    // closed on return and its files can then be inspected.
    std::function<bool(const std::filesystem::path&)> openWriteAndRead;
};

const std::vector<DatabaseKind>& Kinds() {
    static const std::vector<DatabaseKind> kinds = {
        {"GamePersistence.db",
         [](const std::filesystem::path& path) {
             SQLDatabase db("GamePersistence", path, GameTables::All());
             return db.InsertData(CompletedOnboardingDao{CompletedOnboarding::FirstPlay}) &&
                    CompletedOnboardingDao::IsOnboardingCompleted(db, CompletedOnboarding::FirstPlay);
         }},
        {"KVDatabase.db",
         [](const std::filesystem::path& path) {
             LibraryDatabase db(path.string());
             return db.InsertData(Pref("k")) && db.HasKey<KVUserPrefs>("k");
         }},
    };
    return kinds;
}

// A real database of several pages, as a normal run leaves it.
std::string RealDatabaseBytes(const std::filesystem::path& scratch) {
    {
        // The inner block closes the database before its file is read, so the bytes are those of a
        // finished file with no connection open.
        SQLDatabase db("Scratch", scratch, GameTables::All());
        for (int i = 0; i < 200; ++i) db.InsertData(Level("level-" + std::to_string(i)));
    }
    return ReadAll(scratch);
}

TEST(DatabaseFileCheckTest, ADamagedFileIsKeptAsideUnderAFreshNameAndANewDatabaseStarts) {
    Engine::Testing::TempDir dir;
    const std::string real = RealDatabaseBytes(dir / "scratch.db");
    std::string randomBytes(8192, '\0');
    // The fixed seed produces the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (char& b : randomBytes) b = static_cast<char>(random());
    std::string scrambled = real;
    // The first 4096 bytes, header included, stay intact, so SQLite still recognises the file and
    // the damage shows up in its pages. Every fifth byte changes (4096, 4101, 4106 and so on), and
    // xor with a nonzero value alters each one it touches.
    for (size_t i = 4096; i < scrambled.size(); i += 5) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);

    struct Case {
        const char* name;
        std::string bytes;
        bool earlierCopy;     // a ".corrupt" from an earlier start is already there
        std::string problem;  // what the log line says was found; empty: the file is sound
    };
    // The expected texts differ by how far SQLite gets. Random bytes lack its header and are
    // refused as no database, while the cut files keep the header and fail as malformed. The
    // scrambled file is matched by the heading of an integrity report.
    const std::vector<Case> cases = {
        {"random bytes", randomBytes, false, "file is not a database"},
        {"random bytes, a copy kept before", randomBytes, true, "file is not a database"},
        {"a real database cut in half", real.substr(0, real.size() / 2), false, "database disk image is malformed"},
        {"a real database cut to its header", real.substr(0, 100), true, "database disk image is malformed"},
        {"scrambled pages", scrambled, false, "*** in database main ***"},
        // SQLite takes an empty file for a new database; a fresh install's save manager makes one.
        {"zero length", "", false, ""},
        {"a sound database", real, false, ""},
    };
    // Both databases run through the same cases, each with its own folder and log, so no kept copy
    // or message carries over.
    for (const auto& kind : Kinds()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.file) + ": " + c.name);
            Engine::Testing::TempDir data;
            Engine::Testing::LogCapture log;
            const auto path = data / kind.file;
            WriteAll(path, c.bytes);
            // A journal left beside it that SQLite does not play back (it starts with a zero byte).
            const std::string journal = path.string() + "-journal";
            // The length is given because the text starts with a zero byte, and a plain C string
            // would end there as empty. One zero byte plus the 11 characters of "left behind" make
            // 12.
            const std::string journalBytes("\0left behind", 12);
            WriteAll(journal, journalBytes);
            // Occupies the first name for a kept copy, so the damaged file must move on to
            // ".corrupt.1".
            if (c.earlierCopy) WriteAll(path.string() + ".corrupt", "earlier");

            EXPECT_TRUE(kind.openWriteAndRead(path)) << "a usable database is open at the same path";

            const auto kept = path.string() + (c.earlierCopy ? ".corrupt.1" : ".corrupt");
            if (c.problem.empty()) {
                EXPECT_FALSE(std::filesystem::exists(kept));
                EXPECT_EQ(log.Count(Engine::LogType::Error, "damaged"), 0);
                // A sound or empty file is used in place, so the checks on a kept copy do not
                // apply.
                continue;
            }
            EXPECT_EQ(ReadAll(kept), c.bytes) << "the damaged bytes are kept unchanged";
            EXPECT_EQ(ReadAll(kept + "-journal"), journalBytes) << "its journal goes with it";
            EXPECT_FALSE(std::filesystem::exists(journal)) << "no old journal beside the new database";
            if (c.earlierCopy) {
                EXPECT_EQ(ReadAll(path.string() + ".corrupt"), "earlier") << "an earlier kept copy stays";
            }
            // Without an earlier copy this is ".corrupt.1", so it shows that one start made just
            // one copy.
            EXPECT_FALSE(std::filesystem::exists(kept + ".1"));
            const auto lines = log.Texts(Engine::LogType::Error);
            // An assertion, because the next checks read lines[0] and would go out of bounds on an
            // empty list.
            ASSERT_EQ(lines.size(), 1u) << "one line, and no table or write failures after it";
            // The line is matched in three pieces, since the problem SQLite reports may be longer
            // than the part listed in the case.
            EXPECT_NE(lines[0].find("Database " + path.string() + " is damaged ("), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("it was kept aside as " + kept + " and a new one started"), std::string::npos)
                << lines[0];
        }
    }
}

TEST(DatabaseFileCheckTest, ADamagedFileThatCannotBeKeptAsideIsLeftInPlaceAndNotOpened) {
    for (const auto& kind : Kinds()) {
        SCOPED_TRACE(kind.file);
        Engine::Testing::TempDir data;
        Engine::Testing::LogCapture log;
        // A name SQLite can open but that has no room for the ".corrupt" suffix.
        const auto path = data / (std::string(250 - std::string(kind.file).size(), 'x') + kind.file);
        // Plain "x" bytes have no SQLite header, so the file counts as damaged.
        WriteAll(path, std::string(4096, 'x'));
        EXPECT_THROW(kind.openWriteAndRead(path), SqliteError);
        EXPECT_EQ(ReadAll(path), std::string(4096, 'x'));
        // The damaged file is the one entry in the folder: no copy, journal or new database was
        // left beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.Path()), {}), 1);
        const auto lines = log.Texts(Engine::LogType::Error);
        ASSERT_EQ(lines.size(), 1u);
        // The expected text includes the operating system's own wording for a name that is too
        // long, as the reason the rename failed.
        EXPECT_NE(
            lines[0].find("is damaged (file is not a database) and could not be kept aside (cannot rename it to " +
                          path.string() +
                          ".corrupt: File name too long); it is left in place unchanged and "
                          "not opened"),
            std::string::npos)
            << lines[0];
    }
}

}  // namespace
}  // namespace Quintara::Persistence

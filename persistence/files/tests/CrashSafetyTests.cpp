#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/dao/GameTables.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/prefs/KVDBPlayerPrefs.h"
#include "persistence/sql/LibraryDatabase.h"
#include "persistence/sql/SQLDatabase.h"

namespace Quintara::Persistence {
namespace {

// The child: writes save-state rows and preferences until it is killed, reporting on the pipe
// each number whose two writes have both returned.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dir, int first, int ackFd) {
    Engine::Debug::SetEcho(false);
    SQLDatabase game("GamePersistence", (dir / "GamePersistence.db").string(), GameTables::All());
    LibraryDatabase::SetInstance(std::make_shared<LibraryDatabase>((dir / "KVDatabase.db").string()));
    KVDBPlayerPrefs prefs;
    for (int n = first;; ++n) {
        LevelSaveStateDao row;
        row.Id = "level-" + std::to_string(n);
        row.CurrentPaintedTiles = n;
        row.GridState = std::string(200 + n % 300, 'g');
        const bool rowWritten = game.InsertData(row);
        prefs.Set<int>("pref-" + std::to_string(n), n);
        // Acknowledge only what was really stored (a write may fail and say so).
        const bool prefWritten = prefs.HasKey("pref-" + std::to_string(n));
        if (rowWritten && prefWritten && write(ackFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(3);
    }
}

std::string IntegrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "pragma integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

TEST(CrashSafety, KilledWritersNeverLoseAcknowledgedRowsOrCorruptTheFiles) {
    Engine::Testing::TempDir dir;
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> acksBeforeKill(0, 6);
    std::uniform_int_distribution<int> delayUs(0, 8000);
    std::set<int> acknowledged;
    int nextFirst = 0;
    for (int round = 0; round < 50; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(dir.Path(), nextFirst, fds[1]);
        }
        close(fds[1]);
        // Let the child get some writes done (none at all in some rounds, so that start-up and
        // table creation are cut short too), then kill it at a random moment.
        int n;
        for (int wanted = acksBeforeKill(random); wanted > 0; --wanted) {
            ASSERT_EQ(read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n)) << "round " << round;
            acknowledged.insert(n);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round << " status " << status;
        while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) acknowledged.insert(n);
        close(fds[0]);
        nextFirst += 100000;

        // Both files pass the check and hold every acknowledged write, this round's and earlier ones.
        // A child killed before its first write may not have made a file yet.
        for (const char* name : {"GamePersistence.db", "KVDatabase.db"}) {
            const auto path = dir.Path() / name;
            if (!std::filesystem::exists(path) && acknowledged.empty()) continue;
            ASSERT_EQ(IntegrityOf(path.string()), "ok") << name << " in round " << round;
        }
    }
    Engine::Debug::SetEcho(false);
    SQLDatabase game("GamePersistence", (dir.Path() / "GamePersistence.db").string(), GameTables::All());
    LibraryDatabase::SetInstance(std::make_shared<LibraryDatabase>((dir.Path() / "KVDatabase.db").string()));
    KVDBPlayerPrefs prefs;
    std::set<std::string> stored;
    for (const auto& row : game.GetTable<LevelSaveStateDao>()) stored.insert(row.Id);
    int missingRows = 0, missingPrefs = 0;
    for (int n : acknowledged) {
        missingRows += stored.count("level-" + std::to_string(n)) ? 0 : 1;
        missingPrefs += prefs.Get<int>("pref-" + std::to_string(n), -1) == n ? 0 : 1;
    }
    LibraryDatabase::SetInstance(nullptr);
    Engine::Debug::SetEcho(true);
    EXPECT_GE(acknowledged.size(), 50u);
    EXPECT_EQ(missingRows, 0);
    EXPECT_EQ(missingPrefs, 0);
}

}  // namespace
}  // namespace Quintara::Persistence

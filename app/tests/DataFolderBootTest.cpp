// End to end: the data folder the game is given: hostile ones, which stop the start with a message
// or are survived without a file lost, and a second game process on a folder already in use.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/tests/BootHarness.h"
#include "app/tests/GameProcess.h"
#include "engine/testsupport/HostileFiles.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/files/DataFolderLock.h"
#include "persistence/files/PersistentDataFolder.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::BootRun;
using BootHarness::GameProcess;
using BootHarness::Positions;
using BootHarness::WatchedBoot;

// What is at a path, to compare before and after: a small file's bytes (a larger one's size and
// hash), a link's target, or its kind.
std::string Snapshot(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "<missing>";
    if (S_ISLNK(st.st_mode)) return "<link to " + fs::read_symlink(path).string() + ">";
    if (S_ISDIR(st.st_mode)) return "<folder>";
    if (!S_ISREG(st.st_mode)) return "<special " + std::to_string(st.st_mode & S_IFMT) + ">";
    const std::string text = Engine::Testing::FileText(path);
    if (text.size() <= 64) return text;
    return "<" + std::to_string(text.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(text)) + ">";
}

// A folder of the given full length (resolved, as SQLite sees it) under the base, made of
// components short enough for the file system.
fs::path FolderOfLength(const fs::path& base, std::size_t length) {
    fs::create_directories(base);
    fs::path folder = fs::canonical(base);
    while (folder.string().size() < length) {
        const std::size_t room = length - folder.string().size() - 1;
        folder /= std::string(std::min<std::size_t>(room, 200), 'd');
    }
    fs::create_directories(folder);
    return folder;
}

// Whether "nobody" can run the game from where it was built: the binary, its packaged data and the
// build tree's content (a checkout under a private home folder is out of its reach).
bool NobodyCanRunTheGame() {
    const std::vector<std::string> paths = {QUINTARA_GAME_BINARY, QUINTARA_TEST_ASSETS, QUINTARA_BUILT_CONTENT_DIR,
                                            QUINTARA_GENERATED_AUDIO_DIR};
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
        for (const auto& path : paths)
            if (::access(path.c_str(), R_OK | X_OK) != 0) ::_exit(1);
        ::_exit(0);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One way a data folder (or the game's surroundings) can be hostile, and what the game must do.
struct HostileCase {
    const char* damage;  // what is wrong
    // Makes it so under the scratch folder; returns the data folder.
    std::function<fs::path(const fs::path& scratch)> prepare;
    // Run as the real game, which must end with this code; nothing: booted on the harness, where
    // the boot must go on to its first scene.
    std::optional<int> exitCode = std::nullopt;
    std::string says;                      // a line of the console (harness) or of the output (process)
    std::vector<fs::path> unchanged = {};  // in the data folder (or absolute): as found, afterwards
    std::vector<std::string> args = {};    // the process's further arguments; "{data}" is the folder
    bool asAnotherUser = false;            // the process runs as another user (see GameProcess)
    std::string neverSays = {};            // text no line may contain
    // Files moved aside: (where it was, where it must be now with the same content).
    std::vector<std::pair<fs::path, fs::path>> keptAs = {};
};

constexpr auto kProcessLimit = std::chrono::seconds(60);
const std::vector<std::string> kQuick = {"--headless", "--frames", "5"};
// Four seconds at 60 frames a second: time to reach the first play even on a loaded machine.
const std::vector<std::string> kToFirstPlay = {"--headless", "--frames", "240"};

// A preparation: the folder "data" of the scratch folder, made and then damaged so.
std::function<fs::path(const fs::path&)> DataFolder(std::function<void(const fs::path& data)> damage = {}) {
    return [damage](const fs::path& scratch) {
        fs::create_directories(scratch / "data");
        if (damage) damage(scratch / "data");
        return scratch / "data";
    };
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Each row is one way the folder can be hostile: what is done to it, how the game must end (a
// process exit code, or the harness boot going on), a line it must print, and what it must leave
// as it was. Rows for new kinds of damage are one line each.
TEST(BootTest, HostileDataFoldersStopTheStartOrAreSurvivedWithoutLosingAFile) {
    using Quintara::Persistence::PersistentDataFolder;
    const std::size_t longest = PersistentDataFolder::kSqlitePathLimit - 1 - std::string("GamePersistence.db").size() -
                                PersistentDataFolder::kJournalSuffix.size();
    const auto shot = [](const char* target) {
        return std::vector<std::string>{"--headless", "--frames", "5", "--screenshot", target};
    };
    const std::vector<HostileCase> cases = {
        {.damage = "holds files and folders the game does not know",
         .prepare = DataFolder([](const fs::path& d) {
             Write(d / "notes.txt", "mine");
             fs::create_directory(d / "photos");
         }),
         .says = "[GameInitialization] First play",
         .unchanged = {"notes.txt", "photos"}},
        {.damage = "exists but is read-only",
         .prepare =
             [](const fs::path& s) {
                 const fs::path d = DataFolder([](const fs::path& f) { Write(f / "playerprefs.json", "{}"); })(s);
                 const auto readable = fs::perms::others_read | fs::perms::others_exec;
                 fs::permissions(s, fs::perms::owner_all | readable);
                 fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec | readable);
                 return d;
             },
         .exitCode = 1,
         .says = "cannot hold the game's files: no file can be created in it",
         .unchanged = {"playerprefs.json", "GamePersistence.db"},
         .args = kQuick,
         .asAnotherUser = true},
        {.damage = "has a path one character too long for SQLite's journal",
         .prepare = [&](const fs::path& s) { return FolderOfLength(s, longest + 1); },
         .exitCode = 1,
         .says = "cannot hold the game's databases: its full path is " + std::to_string(longest + 1),
         .unchanged = {"GamePersistence.db"},
         .args = kQuick},
        {.damage = "has a path as long as SQLite allows",
         .prepare = [&](const fs::path& s) { return FolderOfLength(s, longest); },
         .exitCode = 0,
         .says = "[GameInitialization] First play",
         .args = kToFirstPlay,
         .neverSays = "failed"},
        {.damage = "is reached through a short link to a path too long for SQLite",
         .prepare =
             [&](const fs::path& s) {
                 fs::create_directory_symlink(FolderOfLength(s / "deep", longest + 1), s / "short");
                 return s / "short";
             },
         .exitCode = 1,
         .says = "cannot hold the game's databases",
         .unchanged = {"GamePersistence.db"},
         .args = kQuick},
        {.damage = "is named by an empty --data-dir (the default folder is not taken instead)",
         .prepare = [](const fs::path&) { return fs::path(); },
         .exitCode = 2,
         .says = "--data-dir needs a folder, not an empty value",
         .unchanged = {".local/share/quintara"},
         .args = kQuick},
        {.damage = "keeps the lock file of a killed game",
         .prepare = DataFolder([](const fs::path& d) { Write(d / ".lock", "left over"); }),
         .exitCode = 0,
         .says = "[GameInitialization] First play",
         .unchanged = {".lock"},
         .args = kToFirstPlay},
        {.damage = "has a folder where the lock file goes",
         .prepare = DataFolder([](const fs::path& d) { fs::create_directory(d / ".lock"); }),
         .exitCode = 1,
         .says = "cannot lock the data folder",
         .unchanged = {".lock", "GamePersistence.db"},
         .args = kQuick},
        {.damage = "has a folder where settings.json goes",
         .prepare = DataFolder([](const fs::path& d) { fs::create_directory(d / "settings.json"); }),
         .exitCode = 0,
         .says = "cannot read the settings file {data}/settings.json: it is a folder",
         .unchanged = {"settings.json"},
         .args = kToFirstPlay},
        {.damage = "has a settings.json that is not JSON",
         .prepare = DataFolder([](const fs::path& d) { Write(d / "settings.json", "{\"KV_SERVER_URL_DEV\": "); }),
         .exitCode = 0,
         .says = "is not valid JSON",
         .unchanged = {"settings.json"},
         .args = kToFirstPlay},
        {.damage = "has a FIFO where playerprefs.json goes (the boot must not wait on it)",
         .prepare = DataFolder([](const fs::path& d) { ::mkfifo((d / "playerprefs.json").c_str(), 0600); }),
         .exitCode = 0,
         .says = "[PlayerPrefs] cannot read {data}/playerprefs.json",
         .unchanged = {"playerprefs.json"},
         .args = kToFirstPlay},
        {.damage = "has a corrupt playerprefs.json and a folder where its kept copy would go",
         .prepare = DataFolder([](const fs::path& d) {
             Write(d / "playerprefs.json", "{not json");
             fs::create_directory(d / "playerprefs.json.corrupt");
         }),
         .says = "kept as {data}/playerprefs.json.corrupt.1",
         .unchanged = {"playerprefs.json.corrupt"},
         .keptAs = {{"playerprefs.json", "playerprefs.json.corrupt.1"}}},
        {.damage = "has a planted playerprefs.json.tmp link",
         .prepare =
             [](const fs::path& s) {
                 Write(s / "victim.txt", "not the game's");
                 return DataFolder(
                     [&](const fs::path& d) { fs::create_symlink(s / "victim.txt", d / "playerprefs.json.tmp"); })(s);
             },
         .exitCode = 0,
         .says = "[GameInitialization] First play",
         .unchanged = {"playerprefs.json.tmp", "../victim.txt"},
         .args = kToFirstPlay},
        {.damage = "has random bytes for a game database",
         .prepare = DataFolder([](const fs::path& d) { Write(d / "GamePersistence.db", std::string(4096, '\x5a')); }),
         .says = "GamePersistence.db is damaged (file is not a database); it was kept aside as",
         .keptAs = {{"GamePersistence.db", "GamePersistence.db.corrupt"}}},
        {.damage = "has random bytes for a framework database",
         .prepare = DataFolder([](const fs::path& d) { Write(d / "KVDatabase.db", std::string(4096, '\x5a')); }),
         .says = "KVDatabase.db is damaged (file is not a database); it was kept aside as",
         .keptAs = {{"KVDatabase.db", "KVDatabase.db.corrupt"}}},
        {.damage = "is given a screenshot aimed at a device (/dev/full)",
         .prepare = DataFolder(),
         .exitCode = 1,
         .says = "not a regular file",
         .unchanged = {"/dev/full"},
         .args = shot("/dev/full")},
        {.damage = "is given a screenshot aimed at a folder in it",
         .prepare = DataFolder([](const fs::path& d) { fs::create_directory(d / "shot.png"); }),
         .exitCode = 1,
         .says = "the screenshot {data}/shot.png was not written",
         .unchanged = {"shot.png"},
         .args = shot("{data}/shot.png")},
    };
    const bool asRoot = ::geteuid() == 0;
    const bool nobodyCanRun = asRoot && NobodyCanRunTheGame();
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.damage);
        if (c.asAnotherUser && asRoot && !nobodyCanRun) {
            std::cout << "not tried (the build is out of the reach of \"nobody\"): " << c.damage << "\n";
            continue;
        }
        Engine::Testing::TempDir scratch;
        fs::create_directory(scratch / "home");
        const fs::path data = c.prepare(scratch.Path());
        auto fill = [&](std::string text) {
            for (size_t at = text.find("{data}"); at != std::string::npos; at = text.find("{data}"))
                text.replace(at, 6, data.string());
            return text;
        };
        const fs::path base = data.empty() ? scratch / "home" : data;
        std::vector<std::string> before;
        for (const auto& file : c.unchanged) before.push_back(Snapshot(base / fill(file.string())));
        std::vector<std::string> beforeKept;
        for (const auto& [from, to] : c.keptAs) beforeKept.push_back(Snapshot(base / from));

        std::vector<std::string> lines;
        if (c.exitCode) {
            std::vector<std::string> args = {"--data-dir", data.string()};
            for (const auto& a : c.args) args.push_back(fill(a));
            GameProcess game(args, scratch / "home", scratch / "output.txt", c.asAnotherUser);
            EXPECT_EQ(game.Wait(kProcessLimit), c.exitCode);
            std::istringstream output(game.Output());
            for (std::string line; std::getline(output, line);) lines.push_back(line);
        } else {
            const BootRun run = WatchedBoot(data);
            EXPECT_FALSE(run.firstScene.empty()) << "the boot did not reach its first scene";
            lines = run.console;
        }
        std::string all;
        for (const auto& line : lines) all += line + "\n";
        EXPECT_GE(Positions(lines, {fill(c.says)})[0], 0) << "no line says: " << fill(c.says) << "\n" << all;
        if (!c.neverSays.empty()) {
            EXPECT_EQ(Positions(lines, {c.neverSays})[0], -1) << all;
        }
        for (size_t i = 0; i < c.unchanged.size(); ++i) {
            EXPECT_EQ(Snapshot(base / fill(c.unchanged[i].string())), before[i]) << c.unchanged[i];
        }
        for (size_t i = 0; i < c.keptAs.size(); ++i) {
            EXPECT_EQ(Snapshot(base / c.keptAs[i].second), beforeKept[i]) << c.keptAs[i].second;
        }
        // TempDir removes it all, also what was made read-only.
        for (const auto& entry : fs::recursive_directory_iterator(scratch.Path())) {
            if (entry.is_directory() && !entry.is_symlink())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        }
    }
}

// Whether some process holds the data folder's lock.
bool LockHeld(const fs::path& folder) {
    const int fd = ::open((folder / Quintara::Persistence::DataFolderLock::kFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

TEST(BootTest, ASecondGameOnTheSameDataFolderStopsAtOnceNamingItAndAKilledOneLetsGo) {
    Engine::Testing::TempDir scratch;
    const fs::path data = scratch / "data";
    GameProcess first({"--headless", "--frames", "1000000", "--data-dir", data.string()}, scratch.Path(),
                      scratch / "first.txt");
    const auto until = std::chrono::steady_clock::now() + kProcessLimit;
    while (!LockHeld(data) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(LockHeld(data)) << first.Output();

    const auto started = std::chrono::steady_clock::now();
    GameProcess second({"--headless", "--frames", "1000000", "--data-dir", data.string()}, scratch.Path(),
                       scratch / "second.txt");
    EXPECT_EQ(second.Wait(std::chrono::seconds(20)), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << "it did not stop at once";
    EXPECT_NE(second.Output().find("the data folder \"" + data.string() + "\" is in use by another game process"),
              std::string::npos)
        << second.Output();

    // Killed outright, the first leaves its lock file behind, and the kernel its lock.
    first.Kill();
    EXPECT_FALSE(LockHeld(data));
    GameProcess third({"--headless", "--frames", "5", "--data-dir", data.string()}, scratch.Path(),
                      scratch / "third.txt");
    EXPECT_EQ(third.Wait(kProcessLimit), 0) << third.Output();
}

}  // namespace

#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/testsupport/TempDir.h"

namespace Engine::Testing {

// What a folder tree looks like from outside: whether it exists and, for the folder itself (".") and
// each file, folder and link below it, the kind, size and modification time. Contents are not read,
// so that a look at a large folder stays cheap.
struct FolderSnapshot {
    struct Entry {
        char kind = '?';  // 'd' folder, 'f' file, 'l' link, '?' anything else
        std::uintmax_t size = 0;
        std::int64_t mtimeNs = 0;
        bool operator==(const Entry&) const = default;
    };
    bool exists = false;
    std::map<std::string, Entry> entries;  // by path relative to the folder, "." the folder itself
};

inline FolderSnapshot SnapshotFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const auto entry = [](const fs::path& path, FolderSnapshot::Entry& out) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return false;
        out.kind = S_ISDIR(st.st_mode) ? 'd' : S_ISREG(st.st_mode) ? 'f' : S_ISLNK(st.st_mode) ? 'l' : '?';
        out.size = out.kind == 'd' ? 0 : std::uintmax_t(st.st_size);
        out.mtimeNs = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
        return true;
    };
    FolderSnapshot snapshot;
    FolderSnapshot::Entry self;
    if (!entry(folder, self)) return snapshot;
    snapshot.exists = true;
    snapshot.entries["."] = self;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        FolderSnapshot::Entry e;
        if (entry(it->path(), e)) snapshot.entries[it->path().lexically_relative(folder).string()] = e;
    }
    return snapshot;
}

// One line per difference between two snapshots of a folder, none when they are alike.
inline std::vector<std::string> FolderChanges(const FolderSnapshot& before, const FolderSnapshot& after) {
    std::vector<std::string> changes;
    if (before.exists != after.exists)
        changes.push_back(after.exists ? "the folder was created" : "the folder was removed");
    const auto name = [](const std::string& path) { return path == "." ? std::string("the folder itself") : path; };
    for (const auto& [path, was] : before.entries) {
        const auto now = after.entries.find(path);
        if (now == after.entries.end()) {
            if (after.exists) changes.push_back(name(path) + " removed");
        } else if (now->second.kind != was.kind) {
            changes.push_back(name(path) + " changed kind");
        } else if (now->second.size != was.size) {
            changes.push_back(name(path) + " changed size " + std::to_string(was.size) + " -> " +
                              std::to_string(now->second.size));
        } else if (now->second.mtimeNs != was.mtimeNs) {
            changes.push_back(name(path) + " modified");
        }
    }
    for (const auto& [path, now] : after.entries)
        if (path != "." && !before.entries.contains(path))
            changes.push_back(path + " added (" +
                              (now.kind == 'd' ? std::string("folder") : std::to_string(now.size) + " bytes") + ")");
    return changes;
}

// The data folder the game would use for the environment as it is now, ignoring any --data-dir:
// $QUINTARA_DATA_DIR, else $XDG_DATA_HOME/quintara (when absolute), else ~/.local/share/quintara;
// empty when none is set. Mirrors the lookup in engine/core/Application.cpp.
inline std::filesystem::path DataFolderOfTheEnvironment() {
    const auto var = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::string(value) : std::string();
    };
    if (std::string v = var("QUINTARA_DATA_DIR"); !v.empty()) return v;
    if (std::string v = var("XDG_DATA_HOME"); !v.empty() && std::filesystem::path(v).is_absolute())
        return std::filesystem::path(v) / "quintara";
    if (std::string home = var("HOME"); !home.empty())
        return std::filesystem::path(home) / ".local" / "share" / "quintara";
    return {};
}

// Watches a folder no test may write: each look reports what changed since the previous one as a
// failure of the running test, then takes the folder as it is as the new starting point, so that
// every test is blamed for its own writes only.
class DataFolderGuard {
public:
    explicit DataFolderGuard(std::filesystem::path folder)
        : folder_(std::move(folder)), last_(folder_.empty() ? FolderSnapshot{} : SnapshotFolder(folder_)) {}

    const std::filesystem::path& Folder() const { return folder_; }

    // The changes since the last look, also reported in one ADD_FAILURE that names `when`.
    std::vector<std::string> ExpectUnchanged(const std::string& when) {
        if (folder_.empty()) return {};
        FolderSnapshot now = SnapshotFolder(folder_);
        std::vector<std::string> changes = FolderChanges(last_, now);
        if (!changes.empty()) {
            std::string list;
            for (const std::string& change : changes) list += "\n  " + change;
            ADD_FAILURE() << when << " wrote to the player's data folder " << folder_.string()
                          << " (tests get a temporary one through XDG_DATA_HOME):" << list;
            last_ = std::move(now);
        }
        return changes;
    }

private:
    std::filesystem::path folder_;
    FolderSnapshot last_;
};

// The data folder of a test program, made by the test main before any test runs: a fresh temporary
// XDG_DATA_HOME with QUINTARA_DATA_DIR unset, so that the game code under test finds
// <temporary folder>/quintara; removed with the object. The player's folder (as the environment
// named it at start) is watched after every test by Listener().
class TestDataFolder {
public:
    TestDataFolder() : guard_(DataFolderOfTheEnvironment()) {
        if (::setenv("XDG_DATA_HOME", home_.Path().c_str(), 1) != 0 || ::unsetenv("QUINTARA_DATA_DIR") != 0)
            throw std::runtime_error("cannot point the tests' data folder at " + home_.Path().string());
        active_ = this;
    }
    ~TestDataFolder() { active_ = nullptr; }
    TestDataFolder(const TestDataFolder&) = delete;
    TestDataFolder& operator=(const TestDataFolder&) = delete;

    // The one the test main made, nullptr before and after.
    static TestDataFolder* Active() { return active_; }
    // The temporary XDG_DATA_HOME.
    const std::filesystem::path& Home() const { return home_.Path(); }
    // The folder the player's game uses, empty when the environment named none.
    const std::filesystem::path& PlayersFolder() const { return guard_.Folder(); }
    DataFolderGuard& Guard() { return guard_; }

    // Fails a test that changed the player's folder. A test's end reaches the listeners last
    // appended first, so the test main appends this one before those that may still write.
    std::unique_ptr<testing::TestEventListener> Listener() {
        struct GuardListener : testing::EmptyTestEventListener {
            explicit GuardListener(DataFolderGuard& g) : guard(g) {}
            void OnTestEnd(const testing::TestInfo& test) override {
                guard.ExpectUnchanged(std::string(test.test_suite_name()) + "." + test.name());
            }
            DataFolderGuard& guard;
        };
        return std::make_unique<GuardListener>(guard_);
    }

private:
    DataFolderGuard guard_;
    TempDir home_;
    static inline TestDataFolder* active_ = nullptr;
};

}  // namespace Engine::Testing

/*
 * Tests the helpers that keep test runs away from the player's data folder. They first check that
 * the game under test resolves its data path into a temporary home, and that the helper's own
 * lookup of the player's folder agrees with the game's. Then they check the snapshot comparison,
 * which names what changed in a folder between two looks, and last the guard that turns such
 * changes into a test failure. Folders are built inside temporary directories, so the player's
 * real one isn't needed.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/testsupport/DataFolderGuard.h"
#include "engine/testsupport/EnvVar.h"
#include "engine/testsupport/TempDir.h"

namespace fs = std::filesystem;
using Engine::Testing::DataFolderGuard;
using Engine::Testing::EnvVar;
using Engine::Testing::FolderChanges;
using Engine::Testing::SnapshotFolder;
using Engine::Testing::TempDir;
using Engine::Testing::TestDataFolder;

namespace {

// Creates the missing parent folders and replaces the whole file. The stream is a temporary that
// closes at the end of its statement, so the text is written out before the function returns.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Dates everything under `root` an hour back, so that a write made a moment later shows in the
// modification times whatever the clock's granularity.
void Backdate(const fs::path& root) {
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& e : fs::recursive_directory_iterator(root)) fs::last_write_time(e.path(), past);
    // The iterator yields what is inside the root but not the root itself, which therefore needs
    // its own call.
    fs::last_write_time(root, past);
}

}  // namespace

TEST(TestDataFolder, TheGameUnderTestFindsATemporaryFolderAndNotThePlayers) {
    TestDataFolder* data = TestDataFolder::Active();
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(data, nullptr) << "the test main makes one before the tests run";
    EXPECT_TRUE(fs::is_directory(data->Home()));
    // Also fatal: a path must not be built from a null pointer.
    ASSERT_NE(std::getenv("XDG_DATA_HOME"), nullptr);
    EXPECT_EQ(fs::path(std::getenv("XDG_DATA_HOME")), data->Home());
    // This variable takes precedence over XDG_DATA_HOME, so if it were set, the game would not
    // look in the temporary home.
    EXPECT_EQ(std::getenv("QUINTARA_DATA_DIR"), nullptr);

    Engine::Application::Configure({});
    const fs::path used = Engine::Application::PersistentDataPath();
    EXPECT_EQ(used, data->Home() / "quintara");
    EXPECT_NE(used, data->PlayersFolder());
    if (!data->PlayersFolder().empty()) {
        // A folder inside the home would give a relative path that starts with a plain name, and
        // the home itself would give ".". A path outside starts with "..", and an empty result
        // means that no relative path exists between the two.
        const fs::path rel = data->PlayersFolder().lexically_relative(data->Home());
        EXPECT_TRUE(rel.empty() || *rel.begin() == "..") << "the player's folder lies outside the tests' one";
    }
}

// The guard watches the folder the game would take: its lookup must stay the game's.
TEST(TestDataFolder, NamesThePlayersFolderAsTheGameFindsIt) {
    struct Case {
        const char* what;
        // No value means the variable is unset, which differs from a variable set to the empty
        // string.
        std::optional<std::string> dataDirVar, xdg, home;
    };
    TempDir dir;
    const std::string t = dir.Path().string();
    // The table holds no expected paths. Names say which variable should decide, while the
    // assertion checks only that the helper and the game give the same answer.
    const Case cases[] = {
        {"variable first", t + "/var", t + "/xdg", t + "/home"},
        {"XDG_DATA_HOME next", std::nullopt, t + "/xdg", t + "/home"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, std::string("rel"), t + "/home"},
        {"empty variables count as unset", std::string(), std::string(), t + "/home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The three variables stay in place until the end of the round, so both lookups see the
        // same environment.
        EnvVar a("QUINTARA_DATA_DIR", c.dataDirVar), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        Engine::Application::Configure({});
        EXPECT_EQ(Engine::Testing::DataFolderOfTheEnvironment(), Engine::Application::PersistentDataPath());
    }
    // With none of the variables set there is no folder to name, and the helper answers with an
    // empty path.
    EnvVar a("QUINTARA_DATA_DIR", std::nullopt), b("XDG_DATA_HOME", std::nullopt), h("HOME", std::nullopt);
    EXPECT_EQ(Engine::Testing::DataFolderOfTheEnvironment(), fs::path()) << "nothing to watch";
}

TEST(DataFolderSnapshot, NamesEveryChangeBetweenTwoLooks) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> before;  // the folder as it was; nullptr: missing
        std::function<void(const fs::path&)> change;
        std::vector<std::string> expected;
    };
    // Starting content: a file of 5 bytes at the top and one file in a subfolder, so that changes
    // can be told apart by depth.
    const auto db = [](const fs::path& d) {
        Write(d / "GamePersistence.db", "12345");
        Write(d / "bundles" / "classic.bundle", "b");
    };
    // Adding or removing an entry changes the modification time of the folder that directly holds
    // it. So a new settings.json marks the folder itself, while bundles/dlc marks only bundles.
    // Rewriting an existing file marks no folder, and a change of size is reported instead of a
    // plain "modified".
    const Case cases[] = {
        {"a missing folder left alone", nullptr, [](const fs::path&) {}, {}},
        {"a folder left alone", db, [](const fs::path&) {}, {}},
        {"a file read",
         db,
         [](const fs::path& d) {
             std::string text;
             std::ifstream(d / "GamePersistence.db") >> text;
         },
         {}},
        {"the folder created",
         nullptr,
         [](const fs::path& d) { Write(d / "settings.json", "{}"); },
         {"the folder was created", "settings.json added (2 bytes)"}},
        {"a file added",
         db,
         [](const fs::path& d) { Write(d / "settings.json", "{}"); },
         {"the folder itself modified", "settings.json added (2 bytes)"}},
        {"a file grown",
         db,
         [](const fs::path& d) { Write(d / "GamePersistence.db", "1234567"); },
         {"GamePersistence.db changed size 5 -> 7"}},
        {"a file rewritten at its size",
         db,
         [](const fs::path& d) { Write(d / "GamePersistence.db", "54321"); },
         {"GamePersistence.db modified"}},
        {"a file added deep down",
         db,
         [](const fs::path& d) { Write(d / "bundles" / "dlc" / "winter.bundle", "w"); },
         {"bundles modified", "bundles/dlc added (folder)", "bundles/dlc/winter.bundle added (1 bytes)"}},
        {"a file removed",
         db,
         [](const fs::path& d) { fs::remove(d / "bundles" / "classic.bundle"); },
         {"bundles modified", "bundles/classic.bundle removed"}},
        {"a file made and removed again",
         db,
         [](const fs::path& d) {
             // Neither snapshot sees this file. The only trace is the folder's modification time.
             Write(d / "GamePersistence.db-journal", "j");
             fs::remove(d / "GamePersistence.db-journal");
         },
         {"the folder itself modified"}},
        {"the folder removed", db, [](const fs::path& d) { fs::remove_all(d); }, {"the folder was removed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path folder = dir / "quintara";
        if (c.before) {
            fs::create_directory(folder);
            c.before(folder);
            // Comes after the content is made and before the first snapshot. Without it, rewriting
            // "12345" as "54321" could fall into the same clock tick at the same size and go
            // unnoticed.
            Backdate(folder);
        }
        const auto was = SnapshotFolder(folder);
        c.change(folder);
        EXPECT_EQ(FolderChanges(was, SnapshotFolder(folder)), c.expected);
    }
}

TEST(DataFolderGuard, FailsTheTestThatWritesAndBlamesEachWriteOnce) {
    TempDir dir;
    const fs::path folder = dir / "quintara";
    // The guard takes its first look here, while the folder doesn't exist yet, which is why the
    // write below is reported as a creation.
    DataFolderGuard guard(folder);
    EXPECT_TRUE(guard.ExpectUnchanged("a test that leaves it alone").empty());

    Write(folder / "GamePersistence.db", "x");
    std::vector<std::string> changes;
    // The macro catches the failure that the guard raises, so this test passes only if that
    // failure occurs and holds the given text. The assignment inside it keeps the returned changes
    // for the next check.
    EXPECT_NONFATAL_FAILURE(changes = guard.ExpectUnchanged("Saves.Progress"),
                            "Saves.Progress wrote to the player's data folder " + folder.string());
    EXPECT_EQ(changes, (std::vector<std::string>{"the folder was created", "GamePersistence.db added (1 bytes)"}));
    EXPECT_TRUE(guard.ExpectUnchanged("the next test").empty()) << "a change is reported once";

    // Braces are needed around the argument: with parentheses the line would declare a function.
    // An empty path gives the guard nothing to watch.
    DataFolderGuard none{fs::path()};
    EXPECT_TRUE(none.ExpectUnchanged("a test without a player's folder").empty());
}

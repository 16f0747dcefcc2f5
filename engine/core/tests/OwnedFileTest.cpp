/*
 * Tests how files that the program owns are read, set aside when corrupt, and replaced. A table of
 * things that may sit at the path, such as folders, FIFOs, links and unreadable files, checks that
 * reading refuses what it should and changes nothing. Writing is checked for success and for
 * several ways to fail, each of which must leave the old target in place and no temporary file
 * behind. Tests that depend on permissions are skipped for root, whom they don't stop.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/OwnedFile.h"
#include "engine/testsupport/HostileFiles.h"
#include "engine/testsupport/TempDir.h"

using Engine::OwnedFile;
using Engine::Testing::FileText;
namespace fs = std::filesystem;

namespace {

struct OwnedFileFixture : ::testing::Test {
    Engine::Testing::TempDir dir;
    // The path under test, inside a temporary folder that is new for each test.
    fs::path File() const { return dir / "owned.json"; }
    void Write(const fs::path& path, const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
    // The names in the folder, so that a stray temporary file shows.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path())) names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to make comparisons
        // stable.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Small enough that the cases at the limit and one byte over it stay short.
constexpr std::size_t kLimit = 64;

}  // namespace

// Whatever sits at the path, Read returns at once, says why it refused, and changes nothing.
TEST_F(OwnedFileFixture, ReadTakesOnlyARegularFileOfSaneSizeAndLeavesEverythingElseAlone) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        OwnedFile::ReadStatus status;
        // Depends on the status: for a refusal it is a part of the reason, otherwise the exact
        // bytes expected, which are empty for a missing file.
        std::string bytesOrReason;
        bool needsNonRoot = false;
    };
    // Target of the link case. Its text is checked again at the end, to show that reading through
    // the link left it alone.
    const fs::path outside = dir / "outside.txt";
    Write(outside, "outside");
    // The limit is inclusive: 64 bytes are read in full, 65 are refused. A link is judged by what
    // it leads to, so one to a regular file is read, one to a FIFO is refused and a dangling one
    // counts as missing.
    const std::vector<Case> cases = {
        {"nothing there", [](const fs::path&) {}, OwnedFile::ReadStatus::Missing, ""},
        {"a small file", [&](const fs::path& p) { Write(p, "{\"a\":1}"); }, OwnedFile::ReadStatus::Read, "{\"a\":1}"},
        {"an empty file", [&](const fs::path& p) { Write(p, ""); }, OwnedFile::ReadStatus::Read, ""},
        {"exactly the limit", [&](const fs::path& p) { Write(p, std::string(kLimit, 'x')); },
         OwnedFile::ReadStatus::Read, std::string(kLimit, 'x')},
        {"one byte too many", [&](const fs::path& p) { Write(p, std::string(kLimit + 1, 'x')); },
         OwnedFile::ReadStatus::Refused, "65 bytes, more than the 64 read"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, OwnedFile::ReadStatus::Refused,
         "it is a folder, not a regular file"},
        {"a FIFO", [](const fs::path& p) { Engine::Testing::MakeFifo(p); }, OwnedFile::ReadStatus::Refused,
         "it is a FIFO, not a regular file"},
        {"a link to a FIFO",
         [&](const fs::path& p) {
             // The FIFO sits under another name, so the path itself is a link and a check of the
             // link alone would not reveal it.
             Engine::Testing::MakeFifo(dir / "fifo");
             fs::create_symlink(dir / "fifo", p);
         },
         OwnedFile::ReadStatus::Refused, "FIFO"},
        {"a link to a file", [&](const fs::path& p) { fs::create_symlink(outside, p); }, OwnedFile::ReadStatus::Read,
         "outside"},
        {"a dangling link", [&](const fs::path& p) { fs::create_symlink(dir / "nowhere", p); },
         OwnedFile::ReadStatus::Missing, ""},
        {"a file nobody may read",
         [&](const fs::path& p) {
             Write(p, "secret");
             // The file exists and is regular, so the refusal has to come from opening it.
             fs::permissions(p, fs::perms::none);
         },
         OwnedFile::ReadStatus::Refused, "Permission denied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && Engine::Testing::RunningAsRoot()) continue;
        // Removes a link itself and not what it leads to, so the outside file survives from case
        // to case.
        fs::remove_all(File());
        fs::remove_all(dir / "fifo");
        c.make(File());
        std::error_code ec;
        // Looks at the link and not its target. The error code keeps a missing file from throwing,
        // and its type is then compared like the others.
        const auto before = fs::symlink_status(File(), ec).type();

        OwnedFile::ReadResult result;
        // Opening a FIFO for reading normally waits for a writer. The time limit turns such a hang
        // into a failure of this case instead of a stuck test run.
        ASSERT_TRUE(Engine::Testing::EndsWithin(
            std::chrono::seconds(5), [&] { result = OwnedFile::Read(File(), kLimit); }, {File(), dir / "fifo"}))
            << "reading blocked";
        EXPECT_EQ(result.status, c.status);
        if (c.status == OwnedFile::ReadStatus::Refused)
            EXPECT_NE(result.reason.find(c.bytesOrReason), std::string::npos) << result.reason;
        else
            EXPECT_EQ(result.bytes, c.bytesOrReason);
        EXPECT_EQ(fs::symlink_status(File(), ec).type(), before) << "left as it was";
    }
    EXPECT_EQ(FileText(outside), "outside");
}

TEST_F(OwnedFileFixture, KeepAsideNeverReplacesAnEarlierKeptCopy) {
    Write(File(), "first");
    std::string error;
    // The file is moved, not copied, so each round has to write a new one at the same path.
    ASSERT_EQ(OwnedFile::KeepAside(File(), error), fs::path(File().string() + ".corrupt")) << error;
    Write(File(), "second");
    ASSERT_EQ(OwnedFile::KeepAside(File(), error), fs::path(File().string() + ".corrupt.1")) << error;
    // A folder (or anything else) already holding the next name is skipped, not replaced.
    fs::create_directory(File().string() + ".corrupt.2");
    Write(File(), "third");
    // The names .corrupt and .corrupt.1 hold files and .corrupt.2 is a folder, so the first free
    // number is 3.
    ASSERT_EQ(OwnedFile::KeepAside(File(), error), fs::path(File().string() + ".corrupt.3")) << error;

    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(FileText(File().string() + ".corrupt"), "first");
    EXPECT_EQ(FileText(File().string() + ".corrupt.1"), "second");
    EXPECT_TRUE(fs::is_directory(File().string() + ".corrupt.2"));
    EXPECT_EQ(FileText(File().string() + ".corrupt.3"), "third");
}

TEST_F(OwnedFileFixture, KeepAsideThatCannotMoveTheFileSaysSoAndLeavesItInPlace) {
    if (Engine::Testing::RunningAsRoot()) GTEST_SKIP() << "root may rename in a read-only folder";
    Write(File(), "corrupt");
    // Renaming needs write permission on the folder, not on the file. Reading and searching stay
    // allowed, so only the move itself fails.
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_EQ(OwnedFile::KeepAside(File(), error), std::nullopt);
    // The check above is not fatal, so this line runs even when it fails and the folder can be
    // emptied again.
    fs::permissions(dir.Path(), fs::perms::owner_all);
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(FileText(File()), "corrupt");
    EXPECT_EQ(Names(), std::vector<std::string>{"owned.json"});
}

TEST_F(OwnedFileFixture, WriteAtomicallyReplacesTheFileKeepsItsPermissionsAndLeavesNoTemporaryFile) {
    std::string error;
    ASSERT_TRUE(OwnedFile::WriteAtomically(File(), "one", error)) << error;
    EXPECT_EQ(FileText(File()), "one");
    // Narrower than what a new file usually gets, so a replacement that didn't carry the old
    // permissions over would show up below.
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(OwnedFile::WriteAtomically(File(), "two", error)) << error;
    EXPECT_EQ(FileText(File()), "two");
    EXPECT_EQ(fs::status(File()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(), std::vector<std::string>{"owned.json"});
}

// Every way the write can fail leaves the old file (or the thing at the path) as it was, and no
// temporary file behind.
TEST_F(OwnedFileFixture, AFailedWriteLeavesTheTargetAsItWasAndSaysWhy) {
    struct Case {
        const char* name;
        // The target is returned because two of the cases aim at a path other than the usual file.
        std::function<fs::path()> make;  // returns the target
        std::string reason;
        bool needsNonRoot = false;
    };
    // The wrong kinds of target are refused by type, with a reason that names the type. The last
    // two fail because of the folder around the target: one may not be written to, the other
    // doesn't exist.
    const std::vector<Case> cases = {
        {"the target is a folder",
         [&] {
             fs::create_directory(File());
             return File();
         },
         "it is a folder, not a regular file"},
        {"the target is a device", [] { return fs::path("/dev/full"); }, "it is a device, not a regular file"},
        {"the target is a FIFO",
         [&] {
             Engine::Testing::MakeFifo(File());
             return File();
         },
         "it is a FIFO, not a regular file"},
        {"the folder is read-only",
         [&] {
             Write(File(), "old");
             fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
             return File();
         },
         "Permission denied", true},
        {"the folder is missing", [&] { return dir / "gone" / "owned.json"; }, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && Engine::Testing::RunningAsRoot()) continue;
        // Comes before the removal below, which needs write permission on the folder.
        fs::permissions(dir.Path(), fs::perms::owner_all);
        fs::remove_all(File());
        const fs::path target = c.make();
        std::error_code ec;
        const auto before = fs::symlink_status(target, ec).type();
        std::string error;
        EXPECT_FALSE(OwnedFile::WriteAtomically(target, "new", error));
        // Given back before the checks, so the folder is writable again whatever they find.
        fs::permissions(dir.Path(), fs::perms::owner_all);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(fs::symlink_status(target, ec).type(), before);
        // Of these cases only the read-only folder has a regular file at the target, and it must
        // still hold the old text.
        if (before == fs::file_type::regular) {
            EXPECT_EQ(FileText(target), "old");
        }
        for (const auto& name : Names()) {
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        }
    }
}

// A disk that fills mid-write, made by a file-size limit on this process.
TEST_F(OwnedFileFixture, ADiskFullMidWriteKeepsTheOldFile) {
    std::string error;
    ASSERT_TRUE(OwnedFile::WriteAtomically(File(), "old", error)) << error;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. When the signal is
    // ignored, the write returns an error that the code can report.
    auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be
    // restored without privileges.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The 4096 bytes can't fit under the limit of 16. The result is kept and checked only after
    // the limit and the handler are back, because the limit covers every file this process writes,
    // including any test report.
    const bool written = OwnedFile::WriteAtomically(File(), std::string(4096, 'x'), error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(FileText(File()), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"owned.json"});
}

TEST_F(OwnedFileFixture, APlantedTemporaryLinkIsNeverWrittenThrough) {
    const fs::path victim = dir / "victim.txt";
    Write(victim, "victim");
    // The link takes the most obvious name for a temporary file. Opening that name for writing in
    // the ordinary way would follow the link and overwrite the victim.
    fs::create_symlink(victim, File().string() + ".tmp");
    std::string error;
    ASSERT_TRUE(OwnedFile::WriteAtomically(File(), "prefs", error)) << error;
    EXPECT_EQ(FileText(victim), "victim");
    EXPECT_EQ(FileText(File()), "prefs");
    // The link is still there, so the new text reached its place through some other file and the
    // foreign entry was not cleared away.
    EXPECT_TRUE(fs::is_symlink(File().string() + ".tmp"));
}

/*
 * Checks that saving a screenshot either replaces the target with a PNG or fails with a reason and
 * leaves the folder as it was. One test makes the write itself fail, the other aims at targets
 * that must be refused. Both compare the folder's listing afterwards, so a leftover temporary file
 * would fail them.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/render/Screenshot.h"
#include "engine/testsupport/HostileFiles.h"
#include "engine/testsupport/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A frame whose PNG is a few kilobytes: noise does not compress.
Engine::PixelBuffer Noise() {
    Engine::PixelBuffer frame{64, 64, {}};
    std::uint32_t x = 12345;
    for (int i = 0; i < 64 * 64; ++i) {
        // The shift drops the low 8 bits, which repeat after short periods in this kind of
        // generator and would compress.
        x = x * 1103515245u + 12345u;
        frame.pixels.push_back(0xFF000000u | (x >> 8));
    }
    return frame;
}

// The file names in the folder, sorted.
std::string Listing(const fs::path& folder) {
    std::set<std::string> names;
    // Directory order is unspecified, so the set sorts the names. A space follows each one, hence
    // the trailing space in the expected listings.
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    std::string out;
    for (const auto& name : names) out += name + " ";
    return out;
}

TEST(ScreenshotTest, AWriteThatFailsHalfwayLeavesTheExistingTargetAndNoTemporaryFile) {
    Engine::Testing::TempDir dir;
    std::ofstream(dir / "shot.png") << "the previous shot";
    // A full disk, short of one: in a child process whose files may not grow past 100 bytes.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limit and the ignored signal last for the rest of the process, so only the child takes
    // them on. SIGXFSZ would kill it by default; ignored, the oversized write returns an error
    // instead. _exit runs no destructors, so the child's copy of dir cannot clean up the folder
    // the parent still checks.
    if (child == 0) {
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
        std::string error;
        const bool written = Engine::Screenshot::SavePng(Noise(), dir / "shot.png", &error);
        ::_exit(!written && error.find("cannot write") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was expected to fail with a reason";
    EXPECT_EQ(Engine::Testing::FileText(dir / "shot.png"), "the previous shot");
    EXPECT_EQ(Listing(dir.Path()), "shot.png ");

    // Without the limit the same call replaces it, leaving nothing else beside it.
    ASSERT_TRUE(Engine::Screenshot::SavePng(Noise(), dir / "shot.png"));
    // A PNG begins with the byte 0x89, so its letters start at index 1.
    EXPECT_EQ(Engine::Testing::FileText(dir / "shot.png").substr(1, 3), "PNG");
    EXPECT_EQ(Listing(dir.Path()), "shot.png ");
}

TEST(ScreenshotTest, ATargetThatIsNotARegularFileIsRefusedAndLeftAlone) {
    Engine::Testing::TempDir dir;
    fs::create_directory(dir / "folder.png");
    for (const fs::path& target : {fs::path("/dev/full"), dir / "folder.png", dir / "missing" / "shot.png"}) {
        SCOPED_TRACE(target.string());
        std::string error;
        EXPECT_FALSE(Engine::Screenshot::SavePng(Noise(), target, &error));
        EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    }
    // Renaming a finished file over the target could have turned the device into a regular file,
    // which the failed result alone would not show.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.png"));
    EXPECT_EQ(Listing(dir.Path()), "folder.png ");
}

}  // namespace

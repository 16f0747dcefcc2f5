/*
 * Runs the same two marks against different kinds of path in the trace variable and checks where
 * the output went. Each case makes its path in a fresh temporary folder, sets the variable, resets
 * the trace and then marks under a time limit. The expected warning picks the checks: when it is
 * empty the file must hold both new lines after its old text, otherwise one exact warning must
 * have been logged.
 */
#include "engine/core/StartupTrace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/testsupport/EnvVar.h"
#include "engine/testsupport/HostileFiles.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Whatever QUINTARA_STARTUP_TRACE names, a mark returns at once: a regular file (made when
// missing) gets the lines, anything else one warning naming it and why, and no write.
TEST(StartupTraceTest, OnlyARegularFileTakesTheMarksAndNothingElseBlocksTheStart) {
    struct Case {
        const char* name;
        // Makes what the variable names in the folder; answers its path.
        std::function<fs::path(const fs::path& dir)> make;
        // The reason expected at the end of the log line, after the path.
        std::string warning;  // "" for none
    };
    const Case cases[] = {
        {"a missing file", [](const fs::path& dir) { return dir / "trace"; }, ""},
        {"a file the measure made",
         [](const fs::path& dir) {
             // One earlier line, so that appending can be told from truncating.
             std::ofstream(dir / "trace") << "1 start\n";
             return dir / "trace";
         },
         ""},
        {"a FIFO no one reads",
         [](const fs::path& dir) {
             // Opening a FIFO for writing normally waits for a reader, so this is the case that
             // could hang a start.
             Engine::Testing::MakeFifo(dir / "trace");
             return dir / "trace";
         },
         "it is a FIFO, not a regular file"},
        {"a folder",
         [](const fs::path& dir) {
             fs::create_directory(dir / "trace");
             return dir / "trace";
         },
         "it is a folder, not a regular file"},
        {"a device", [](const fs::path&) { return fs::path("/dev/null"); }, "it is a device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::TempDir dir;
        const fs::path file = c.make(dir.Path());
        // Stays empty for anything but a regular file, which also keeps the test from reading the
        // FIFO itself.
        const std::string before = fs::is_regular_file(file) ? Engine::Testing::FileText(file) : "";
        Engine::Testing::EnvVar trace(Engine::StartupTrace::kEnvironmentVariable, file.string());
        Engine::StartupTrace::ResetForTests();
        Engine::Testing::LogCapture log;
        // The ten seconds are a bound on hanging, not a speed target.
        ASSERT_TRUE(Engine::Testing::EndsWithin(std::chrono::seconds(10),
                                                [] {
                                                    Engine::StartupTrace::Mark(Engine::StartupTrace::kFirstFrame);
                                                    Engine::StartupTrace::Mark(Engine::StartupTrace::kWaitBegin, 250);
                                                },
                                                {file}))
            << "the mark blocked on the trace file";
        Engine::StartupTrace::ResetForTests();
        if (c.warning.empty()) {
            EXPECT_TRUE(log.Texts(Engine::LogType::Warning).empty());
            const std::string text = Engine::Testing::FileText(file);
            // Searching back from position 0 can only match at the very start, so 0 means the old
            // text is still the prefix.
            ASSERT_EQ(text.rfind(before, 0), 0u) << "appended to, not written over";
            // The search begins past the old text, so only lines written by these marks count.
            EXPECT_NE(text.find(" first-frame\n", before.size()), std::string::npos) << text;
            EXPECT_NE(text.find(" wait-begin 250\n", before.size()), std::string::npos) << text;
        } else {
            const auto warnings = log.Texts(Engine::LogType::Warning);
            ASSERT_EQ(warnings.size(), 1u) << "one line for the run, not one a mark";
            EXPECT_EQ(warnings[0], "[StartupTrace] Cannot open the trace file " + file.string() + ": " + c.warning);
        }
    }
}

}  // namespace

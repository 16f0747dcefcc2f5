/*
 * Checks where a setting comes from and what a bad settings file costs. Two names divide the work:
 * in the table test the first is set in the environment and must always answer, while the second
 * can come only from the file and so shows whether the file was used. Each case makes its file,
 * points KVSettings at it, looks both names up and counts the warnings. The other test follows one
 * file through rewrites to show when it is read again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/testsupport/HostileFiles.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/KVSettings.h"

using KVKit::KVSettings;
namespace fs = std::filesystem;

namespace {

constexpr const char* kName = "KV_SETTINGS_TEST_KEY";
constexpr const char* kOther = "KV_SETTINGS_TEST_OTHER";

struct KVSettingsFixture : ::testing::Test {
    // The environment belongs to the whole process and wins over the file, so a value left there
    // by another test or by the shell would hide the file's entry.
    void SetUp() override {
        ::unsetenv(kName);
        ::unsetenv(kOther);
    }
    void TearDown() override {
        ::unsetenv(kName);
        ::unsetenv(kOther);
    }
    fs::path File() const { return dir / "settings.json"; }
    void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary | std::ios::trunc) << text; }

    Engine::Testing::TempDir dir;
    Engine::Testing::LogCapture log;
};

}  // namespace

// Whatever the file is, lookups return at once, one warning names the file (and the entry), the
// readable texts are used and the environment still answers; the file is read once.
TEST_F(KVSettingsFixture, AHostileSettingsFileCostsOneLineAndNeverABlockOrAnAbort) {
    // The line is a fragment of the one warning expected, and other is what the second name must
    // give, with nullopt when the file yields nothing. The last flag marks a case that depends on
    // file permissions, which do not hold root back.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string line;  // "" for none
        std::optional<std::string> other;
        bool needsNonRoot = false;
    };
    auto text = [](std::string content) {
        return [content](const fs::path& f) { std::ofstream(f, std::ios::binary) << content; };
    };
    // nested(2) gives "[[]]". Inside the settings object, which is a level itself, nested(299)
    // reaches 300 levels, past the limit of 256.
    auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // A file that is too deep, too large or not valid JSON is dropped as a whole, even when the
    // wanted entry comes first. An entry of a wrong type costs just that entry: the other is still
    // used. An invalid byte is replaced, not refused: 0xff becomes the three bytes EF BF BD, the
    // replacement character U+FFFD, and the value "o" plus that character is returned.
    const std::vector<Case> cases = {
        {"no file", [](const fs::path&) {}, "", std::nullopt},
        {"a good file", text(R"({"KV_SETTINGS_TEST_OTHER": "other"})"), "", "other"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "it is a folder, not a regular file",
         std::nullopt},
        {"a FIFO", [](const fs::path& f) { Engine::Testing::MakeFifo(f); }, "it is a FIFO, not a regular file",
         std::nullopt},
        {"a file it may not read",
         [](const fs::path& f) {
             // The entry is good, so the expected nullopt can come only from the refused read and
             // not from the content.
             std::ofstream(f) << R"({"KV_SETTINGS_TEST_OTHER": "other"})";
             fs::permissions(f, fs::perms::none);
         },
         "Permission denied", std::nullopt, true},
        {"a file of 2 MiB", [](const fs::path& f) { std::ofstream(f) << std::string(2u << 20, ' '); },
         "more than the 1048576 read", std::nullopt},
        {"bad JSON holding a secret", text(R"({"KV_SETTINGS_TEST_OTHER": "hunter2)"), "is not valid JSON (at byte",
         std::nullopt},
        {"not an object", text(R"(["KV_SETTINGS_TEST_OTHER", "other"])"), "is not a JSON object", std::nullopt},
        {"300 levels deep", text(R"({"KV_SETTINGS_TEST_OTHER": "other", "x": )" + nested(299) + "}"),
         "is nested deeper than 256 levels; settings come from the environment only", std::nullopt},
        {"70,000 levels deep", text(R"({"KV_SETTINGS_TEST_OTHER": "other", "x": )" + nested(70000) + "}"),
         "is nested deeper than 256 levels; settings come from the environment only", std::nullopt},
        {"an entry of a wrong type", text(R"({"KV_SETTINGS_TEST_OTHER": "other", "KV_SETTINGS_TEST_KEY": 5})"),
         "\"KV_SETTINGS_TEST_KEY\" is a number, not a text", "other"},
        {"invalid UTF-8", text("{\"KV_SETTINGS_TEST_OTHER\": \"o\xff\"}"), "invalid UTF-8", "o\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && Engine::Testing::RunningAsRoot()) continue;
        // The case before may have left a folder or a FIFO under this name; remove_all clears
        // either, and does not mind when nothing is there.
        fs::remove_all(File());
        c.make(File());
        // The path is the same in each case, yet setting it makes the next lookup read again;
        // otherwise the result of the case before would answer.
        KVSettings::SetSettingsFile(File());
        log.Clear();
        ::setenv(kName, "from the environment", 1);

        std::optional<std::string> other, name;
        // The deadline is there for the FIFO: a plain open for reading waits until a writer
        // appears, which would hang the whole test run.
        ASSERT_TRUE(Engine::Testing::EndsWithin(std::chrono::seconds(5),
                                                [&] {
                                                    // Three lookups against a count of exactly one
                                                    // warning below show that a bad file is neither read
                                                    // nor reported again at each lookup.
                                                    for (int i = 0; i < 3; ++i) other = KVSettings::Get(kOther);
                                                },
                                                {File()}))
            << "the lookup blocked";
        name = KVSettings::Get(kName);
        ::unsetenv(kName);
        EXPECT_EQ(other, c.other);
        EXPECT_EQ(name, "from the environment");
        if (c.line.empty()) {
            EXPECT_TRUE(log.Empty()) << ::testing::PrintToString(log.Texts(Engine::LogType::Warning));
        } else {
            // The fragment and the path are counted separately and each must appear once, so a
            // second warning about the same file fails the next check even if its wording differs.
            EXPECT_EQ(log.Count(Engine::LogType::Warning, c.line), 1)
                << ::testing::PrintToString(log.Texts(Engine::LogType::Warning));
            EXPECT_EQ(log.Count(Engine::LogType::Warning, File().string()), 1) << "one line, naming the file";
        }
        // The case with the broken JSON holds this text; an error message that quoted the input
        // would carry it into the log.
        EXPECT_FALSE(log.Contains("hunter2")) << "values are never logged";
        if (c.needsNonRoot) fs::permissions(File(), fs::perms::owner_all);
    }
}

TEST_F(KVSettingsFixture, TheFileIsReadOnceUntilReloadedOrReplaced) {
    Write(R"({"KV_SETTINGS_TEST_KEY": "one"})");
    KVSettings::SetSettingsFile(File());
    EXPECT_EQ(KVSettings::Get(kName), "one");
    // The new text is on disk, but the lookup that follows must still give the old one, since the
    // file has already been read.
    Write(R"({"KV_SETTINGS_TEST_KEY": "two"})");
    EXPECT_EQ(KVSettings::Get(kName), "one") << "not read again at every lookup";
    KVSettings::Reload();
    EXPECT_EQ(KVSettings::Get(kName), "two");
    Write(R"({"KV_SETTINGS_TEST_KEY": "three"})");
    // Setting the same path again works like Reload: the values already read are dropped.
    KVSettings::SetSettingsFile(File());
    EXPECT_EQ(KVSettings::Get(kName), "three");
    // An empty path means no file. The name is not in the environment either, as SetUp removed it,
    // so the lookup gives nullopt and not the last value read.
    KVSettings::SetSettingsFile({});
    EXPECT_EQ(KVSettings::Get(kName), std::nullopt);
}

/*
 * Drives PlayerPrefs through its static calls and then looks at both the values it returns and the
 * file it leaves on disk. The fixture points the application's data folder at a temporary folder,
 * so playerprefs.json can be written, damaged and read back by hand. PlayerPrefs keeps its values
 * in memory between calls, so a test that wants to see the file's content calls Unload first, and
 * the next getter or HasKey loads the file anew. Loading is also when bad files are reported, so a
 * LogCapture has to exist before that first use.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/testsupport/CoreTestSupport.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/HostileFiles.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"

using namespace Engine;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Engine::Testing::FileText;

// The values live in static state, not in the fixture, so SetUp has to point the data folder at
// this test's own directory before the body touches any key.
struct PlayerPrefsFixture : ::testing::Test {
    Engine::Testing::TempDir dir;
    void SetUp() override { Application::Configure({.dataDir = dir.Path()}); }
    std::filesystem::path File() const { return dir / "playerprefs.json"; }
    // The stream is a temporary that closes at the end of the statement, so the whole text is on
    // disk when Write returns. Binary mode keeps the bytes as given, which the checks on invalid
    // UTF-8 and on exact copies rely on.
    void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary | std::ios::trunc) << text; }
    // An int as the file holds it now, or -1.
    std::int64_t OnDisk(const std::string& key) const {
        // With exceptions switched off, a missing or half-written file parses to a discarded
        // value, which is not an object and so gives -1 below instead of throwing.
        const Json doc = Json::parse(FileText(File()), nullptr, false);
        // The subscript on a const Json needs the key to exist, so a file that parses to an object
        // must have an "ints" section here.
        return doc.is_object() ? doc["ints"].value(key, std::int64_t(-1)) : -1;
    }
};

}  // namespace

TEST_F(PlayerPrefsFixture, ValuesSurviveASaveAndAReload) {
    PlayerPrefs::SetInt("lives", 3);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("name", "Ada \"Q\" \xC3\xA9");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    // Save has to leave no temporary file behind, hence the check on the .tmp name after it.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::exists(dir / "playerprefs.json.tmp"));

    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("lives"), 3);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada \"Q\" \xC3\xA9");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    // "lives" is stored as an int, so the string getter returns its default and does not convert
    // the 3.
    EXPECT_EQ(PlayerPrefs::GetString("lives", "other type"), "other type") << "a key is read only as its own type";

    // The int getter falls back to -1 once the key holds a string. This is never saved, so the
    // Unload below brings back the 3 from the file.
    PlayerPrefs::SetString("lives", "three");  // a new type replaces the old
    EXPECT_EQ(PlayerPrefs::GetInt("lives", -1), -1);
    PlayerPrefs::Unload();  // unsaved changes are dropped
    EXPECT_EQ(PlayerPrefs::GetInt("lives"), 3);
}

TEST_F(PlayerPrefsFixture, ACorruptFileIsLoggedKeptAsideAndTheValuesStartEmpty) {
    // Each corruption is kept under a name of its own: a later one never replaces an earlier copy.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"{\"ints\": {\"a\": 1", "playerprefs.json.corrupt"},
        {"[1,2,3]", "playerprefs.json.corrupt.1"},
        {"{\"ints\": 5}", "playerprefs.json.corrupt.2"}};
    // The order of the cases matters: the copies pile up in one folder, so the first takes the
    // plain .corrupt name, the second .corrupt.1 and the third .corrupt.2.
    for (const auto& [text, keptAs] : cases) {
        SCOPED_TRACE(text);
        std::ofstream(File(), std::ios::trunc) << text;
        // Drops what the previous round loaded. HasKey below is then the first use that reads the
        // damaged text, with the log capture already in place.
        PlayerPrefs::Unload();
        Engine::Testing::LogCapture log;
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_TRUE(log.Contains(LogType::Warning, "corrupt"));
        EXPECT_TRUE(log.Contains(LogType::Warning, keptAs));
    }
    // Checked only after all rounds, so a later corruption that replaced an earlier copy would
    // show up here.
    for (const auto& [text, keptAs] : cases) EXPECT_EQ(Engine::Testing::FileText(dir / keptAs), text);
    PlayerPrefs::SetInt("a", 2);
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

// A document nested deeper than the game reads (a member nested 70,000 deep, 420 KB, crashed every
// start in the copy of the entries no getter reads) is a corrupt file like any other: kept aside
// with one line, the preferences start empty and save anew. 256 levels are still read and kept.
TEST_F(PlayerPrefsFixture, ADocumentNestedTooDeepIsKeptAsideWithOneLineAndTheValuesStartEmpty) {
    // Builds arrays inside one another, so nested(2) is "[[]]".
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    struct Case {
        const char* name;
        std::string text;
        bool corrupt;
    };
    // The enclosing objects count as levels too. In an entry of a section the root and the section
    // add two, so 298 + 2 = 300 is too deep. Under a plain member only the root adds one, so 255 +
    // 1 = 256 is exactly the limit and still loads.
    const Case cases[] = {
        {"70,000 levels under a member that is not a section",
         "{\"strings\": {\"user\": \"ada\"}, \"extra\": " + nested(70000) + "}", true},
        {"300 levels in an entry of a section", "{\"strings\": {\"user\": \"ada\", \"deep\": " + nested(298) + "}}",
         true},
        {"256 levels, the most that is read", "{\"strings\": {\"user\": \"ada\"}, \"extra\": " + nested(255) + "}",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the copy of the previous round, so each case finds the plain .corrupt name free
        // and the expected message can name it without a number.
        fs::remove(File().string() + ".corrupt");
        Write(c.text);
        PlayerPrefs::Unload();
        Engine::Testing::LogCapture log;
        EXPECT_EQ(PlayerPrefs::GetString("user", "none"), c.corrupt ? "none" : "ada");
        // At the limit the file is read as usual, so no copy may appear and the checks on the
        // warning do not apply.
        if (!c.corrupt) {
            EXPECT_FALSE(fs::exists(File().string() + ".corrupt"));
            continue;
        }
        const auto warnings = log.Texts(LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
        EXPECT_NE(warnings[0].find("is corrupt (nested deeper than 256 levels); kept as " + File().string() +
                                   ".corrupt, the preferences start empty"),
                  std::string::npos)
            << warnings[0];
        EXPECT_EQ(FileText(File().string() + ".corrupt"), c.text);
        // The file was moved to the kept name, not copied, so its own place is free for the save
        // that follows.
        EXPECT_FALSE(fs::exists(File()));
        PlayerPrefs::SetString("user", "new");
        EXPECT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Unload();
        EXPECT_EQ(PlayerPrefs::GetString("user"), "new");
    }
}

TEST_F(PlayerPrefsFixture, QuittingSavesAndAnUnwritableFolderFailsTheSave) {
    {
        Runtime runtime;
        // No Save is called in this block; the value has to reach the disk through the frame loop
        // and the quit alone. The Unload after the block makes the getter read it from the file.
        PlayerPrefs::SetInt("level", 12);
        Application::Quit();
        runtime.Step(0.1);
        ASSERT_TRUE(runtime.HasQuit());
    }
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);

    // A regular file stands where the data folder should be, so no preferences file can be created
    // beneath it and Save must report failure.
    std::ofstream(dir / "blocker") << "x";
    Application::Configure({.dataDir = dir / "blocker"});
    Engine::Testing::LogCapture log;
    PlayerPrefs::SetInt("x", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains(LogType::Error, "PlayerPrefs"));
}

// Whatever stands in the file's place, the first use returns at once with one line saying why, and
// what could not be read, or could not be kept aside, is never written over.
TEST_F(PlayerPrefsFixture, AHostileFileIsReportedAndWrittenOverOnlyOnceKeptAside) {
    struct Case {
        const char* name;
        // Gets the path where playerprefs.json belongs, inside a new folder, and puts the obstacle
        // there before PlayerPrefs looks.
        std::function<void(const fs::path&)> damage;
        LogType type;
        std::string line;
        bool saves;  // whether a later save writes a fresh file
        bool needsNonRoot = false;
    };
    const std::vector<Case> cases = {
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, LogType::Warning,
         "it is a folder, not a regular file", false},
        {"a FIFO", [](const fs::path& f) { Engine::Testing::MakeFifo(f); }, LogType::Warning,
         "it is a FIFO, not a regular file", false},
        {"a file it may not read",
         [](const fs::path& f) {
             std::ofstream(f) << R"({"ints":{"a":1}})";
             fs::permissions(f, fs::perms::none);
         },
         LogType::Warning, "Permission denied", false, true},
        {"a 300 MB file",
         [](const fs::path& f) {
             std::ofstream(f) << "{";
             // Grows the file without writing its content: 300 << 20 is the 314572800 bytes the
             // message names, far above the 4194304 that are read.
             fs::resize_file(f, 300u << 20);
         },
         LogType::Warning, "314572800 bytes, more than the 4194304 read", false},
        {"a corrupt file while a folder holds the kept name",
         [](const fs::path& f) {
             std::ofstream(f) << "{oops";
             // The plain kept name is taken by a folder, so the damaged file has to go to
             // .corrupt.1, which is checked further down.
             fs::create_directory(f.string() + ".corrupt");
         },
         LogType::Warning, "kept as ", true},
        {"a corrupt file with every kept name taken",
         [](const fs::path& f) {
             std::ofstream(f) << "{oops";
             std::ofstream(f.string() + ".corrupt");
             // Together with the plain .corrupt name this takes .corrupt.1 to .corrupt.999, 1000
             // names in all, so no name is left and the damaged file must stay where it is.
             for (int i = 1; i < 1000; ++i) std::ofstream(f.string() + ".corrupt." + std::to_string(i));
         },
         LogType::Error, "cannot be kept aside", false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root reads files whatever their permission bits say, so the case cannot be set up there
        // and is skipped.
        if (c.needsNonRoot && Engine::Testing::RunningAsRoot()) continue;
        const fs::path folder = dir / std::to_string(index++);
        fs::create_directory(folder);
        const fs::path file = folder / "playerprefs.json";
        c.damage(file);
        // Type and size are noted before the first use, to be compared after the failed saves.
        // symlink_status does not open the file, so a FIFO cannot block it, and the size is asked
        // only of a regular file.
        const auto type = fs::symlink_status(file).type();
        const auto size = type == fs::file_type::regular ? fs::file_size(file) : 0;
        Application::Configure({.dataDir = folder});

        Engine::Testing::LogCapture log;
        bool found = true;
        // Opening a FIFO for reading can wait forever for a writer, so the first use runs under a
        // limit of five seconds. The flag starts as true, so it is false below only if HasKey
        // really returned that.
        ASSERT_TRUE(
            Engine::Testing::EndsWithin(std::chrono::seconds(5), [&] { found = PlayerPrefs::HasKey("a"); }, {file}))
            << "the first use blocked";
        EXPECT_FALSE(found);
        EXPECT_EQ(log.Count(c.type, c.line), 1) << ::testing::PrintToString(log.Texts(c.type));

        PlayerPrefs::SetInt("b", 2);
        EXPECT_EQ(PlayerPrefs::Save(), c.saves);
        EXPECT_EQ(PlayerPrefs::Save(), c.saves);  // the frame loop retries: still one line
        EXPECT_LE(log.Count("not saving"), 1);
        if (c.saves) {
            PlayerPrefs::Unload();
            EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
            EXPECT_TRUE(fs::is_directory(file.string() + ".corrupt")) << "the earlier kept name stays";
            EXPECT_EQ(FileText(file.string() + ".corrupt.1"), "{oops");
        } else {
            EXPECT_EQ(log.Count(LogType::Warning, "not saving"), 1);
            // Gives the permissions back so that the content can be read below; the type and size
            // checks do not depend on them.
            if (c.needsNonRoot) fs::permissions(file, fs::perms::owner_all);
            ASSERT_EQ(fs::symlink_status(file).type(), type) << "left as it was";
            if (type == fs::file_type::regular) {
                EXPECT_EQ(fs::file_size(file), size);
                // Leaves out the 300 MB file, whose size check is enough. The small files here all
                // began with a brace.
                if (size < 4096) {
                    EXPECT_EQ(FileText(file).substr(0, 1), "{");
                }
            }
        }
    }
}

// An entry can be unusable for a getter and still belong to the file. Such entries return the
// default, are warned about once, and go back unchanged on save unless the key is set or deleted.
TEST_F(PlayerPrefsFixture, EntriesNoGetterReadsAreWarnedAboutOnceAndWrittenBackAsFound) {
    const std::string text = R"({
        "ints": {"big": 4294967297, "beyond": 18446744073709551615, "half": 1.5, "word": "x", "ok": 7},
        "floats": {"volume": 0.5, "word": "y", "huge": 1e300},
        "strings": {"name": "Ada", "number": 5},
        "bools": {"sound": true}})";
    Write(text);
    Engine::Testing::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("ok"), 7);
    // 4294967297 is 2^32 + 1, so cutting it to 32 bits would give 1; the default shows it is
    // refused. The second read must not add a second warning.
    EXPECT_EQ(PlayerPrefs::GetInt("big", -1), -1) << "64 bits are kept, but do not fit an int";
    EXPECT_EQ(PlayerPrefs::GetInt("big", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("half", -1), -1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("huge", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("number", "none"), "none");
    EXPECT_TRUE(PlayerPrefs::HasKey("word"));
    for (const char* entry : {R"("ints"."beyond")", R"("ints"."half")", R"("ints"."word")", R"("floats"."word")",
                              R"("floats"."huge")", R"("strings"."number")", R"("bools")", "does not fit an int"})
        EXPECT_EQ(log.Count(LogType::Warning, entry), 1) << entry;
    // Seven warnings name entries that cannot be used: three in "ints", two in "floats", one in
    // "strings" and the whole "bools" section. The eighth comes from reading "big" as an int.
    EXPECT_EQ(log.Texts(LogType::Warning).size(), 8u);
    EXPECT_FALSE(fs::exists(File().string() + ".corrupt"));

    PlayerPrefs::SetInt("ok", 8);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(log.Texts(LogType::Warning).size(), 8u) << "warned once, not at every save";
    // Comparing parsed documents ignores spacing and the order of keys, so only a lost, added or
    // changed entry fails.
    Json expected = Json::parse(text);
    expected["ints"]["ok"] = 8;
    EXPECT_EQ(Json::parse(FileText(File())), expected);
    // Looks at the raw text as well, because Json compares an integer and a float by value and
    // would accept the number in exponent form.
    EXPECT_NE(FileText(File()).find("4294967297"), std::string::npos);

    // The player's own value replaces what was found under the key.
    PlayerPrefs::SetString("word", "z");
    PlayerPrefs::DeleteKey("half");
    ASSERT_TRUE(PlayerPrefs::Save());
    const Json after = Json::parse(FileText(File()));
    EXPECT_FALSE(after["ints"].contains("word"));
    EXPECT_FALSE(after["floats"].contains("word"));
    EXPECT_FALSE(after["ints"].contains("half"));
    EXPECT_EQ(after["strings"]["word"], "z");
    // Setting one key and deleting another leaves the unrelated unusable entry in place, with all
    // 64 bits.
    EXPECT_EQ(after["ints"]["beyond"], 18446744073709551615u);
}

TEST_F(PlayerPrefsFixture, InvalidUtf8InATextReadsAsReplacementCharacters) {
    // The byte ff never occurs in valid UTF-8, so it becomes U+FFFD, whose bytes are ef bf bd. The
    // pair c3 b6 is a valid character and stays, which is why exactly one sequence is counted.
    Write("{\"strings\": {\"name\": \"Ada \xff\", \"city\": \"K\xc3\xb6ln\"}, \"ints\": {\"a\": 1}}");
    Engine::Testing::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada \xef\xbf\xbd");
    EXPECT_EQ(PlayerPrefs::GetString("city"), "K\xc3\xb6ln");
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(log.Count(LogType::Warning, "1 invalid UTF-8 sequences read as U+FFFD"), 1);
    EXPECT_FALSE(log.Contains("corrupt"));
    EXPECT_FALSE(fs::exists(File().string() + ".corrupt"));
}

TEST_F(PlayerPrefsFixture, APlantedTemporaryLinkIsNotWrittenThrough) {
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "victim";
    // A save that opened this name for writing would follow the link and overwrite the victim. The
    // link must still be there afterwards, so the save may neither follow nor replace it.
    fs::create_symlink(victim, dir / "playerprefs.json.tmp");
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(FileText(victim), "victim");
    EXPECT_TRUE(fs::is_symlink(dir / "playerprefs.json.tmp"));
    EXPECT_EQ(OnDisk("a"), 1);
}

// On the manual clock: a kill at any moment loses at most about a second of changes.
TEST_F(PlayerPrefsFixture, AChangeIsOnDiskWithinASecondWithoutAQuit) {
    Runtime runtime;
    PlayerPrefs::SetInt("level", 1);
    runtime.Step(Engine::Testing::kFrame);
    EXPECT_EQ(OnDisk("level"), 1) << "the first change goes out at the end of its frame";

    PlayerPrefs::SetInt("level", 2);
    PlayerPrefs::SetInt("stars", 3);
    // The first save has just gone out, so these 30 frames fall inside the second that follows it
    // and the file keeps the old level. The next 30 complete that second, and both changes are
    // written.
    Engine::Testing::StepFrames(runtime, 30);
    EXPECT_EQ(OnDisk("level"), 1) << "changes within the second are batched";
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    Engine::Testing::StepFrames(runtime, 30);
    EXPECT_EQ(OnDisk("level"), 2);
    EXPECT_EQ(OnDisk("stars"), 3);
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());

    PlayerPrefs::Unload();  // as after a kill: only what is on disk remains
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
    EXPECT_FALSE(runtime.HasQuit());
}

// End to end: the game starts over player files nested far deeper than any it writes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/HostileFiles.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/KVSettings.h"

namespace {

namespace fs = std::filesystem;

using BootHarness::MapArrived;

// An object whose member "a" holds the next one, `depth` objects in all: 6 bytes a level, so the
// 70,000 levels of the file that crashed every start make its 420 KB.
std::string NestedObjects(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "{\"a\": ";
    text += "1";
    text.append(depth, '}');
    return text;
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Replaces a stored object of the framework database.
void StoreObject(const fs::path& database, const std::string& key, const std::string& json) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO KVObjectToDisk (id, data) VALUES (?, ?)", -1, &statement,
                                 nullptr),
              SQLITE_OK);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, json.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

}  // namespace

// A returning player's preferences, settings or a saved object nested deeper than the game reads
// (300 levels, and the 70,000 of the preferences that crashed every start in a copy under
// PlayerPrefs::GetString): the game starts all the same and reaches its map, with one line naming
// what it could not read. A file the game writes is kept aside and the preferences start empty; the
// settings file, which the game never writes, is left to its owner, and the settings come from the
// environment; the saved object reads as a fresh one.
TEST(HostilePlayerFilesBootTest, AFileNestedTooDeepIsSurvivedWithOneLineAndTheGameStartsFromDefaults) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& data)> plant;
        // The one line naming it, given the data folder.
        std::function<std::string(const fs::path& data)> line;
        const char* file;  // the planted file in the data folder; nullptr for a row of a database
        bool keptAside;    // as "<file>.corrupt"; otherwise a file stays as it is
    };
    const auto prefs = [](std::size_t depth) {
        return [depth](const fs::path& data) {
            Write(data / "playerprefs.json",
                  "{\"strings\": {\"planted\": \"yes\"}, \"x\": " + NestedObjects(depth) + "}");
        };
    };
    const auto prefsLine = [](const fs::path& data) {
        const std::string file = (data / "playerprefs.json").string();
        return "[PlayerPrefs] " + file + " is corrupt (nested deeper than 256 levels); kept as " + file +
               ".corrupt, the preferences start empty";
    };
    const auto settings = [](std::size_t depth) {
        return [depth](const fs::path& data) {
            Write(data / "settings.json", "{\"QUINTARA_TEST_PLANTED\": \"yes\", \"x\": " + NestedObjects(depth) + "}");
        };
    };
    const auto settingsLine = [](const fs::path& data) {
        return "the settings file " + (data / "settings.json").string() +
               " is nested deeper than 256 levels; settings come from the environment only";
    };
    const Case cases[] = {
        {"preferences 300 levels deep", prefs(299), prefsLine, "playerprefs.json", true},
        {"preferences 70,000 levels deep", prefs(70000), prefsLine, "playerprefs.json", true},
        {"settings 300 levels deep", settings(299), settingsLine, "settings.json", false},
        {"settings 70,000 levels deep", settings(70000), settingsLine, "settings.json", false},
        {"a saved object 70,000 levels deep",
         [](const fs::path& data) {
             StoreObject(data / "KVDatabase.db", "_KVRealWorldClocks", "{\"x\": " + NestedObjects(70000) + "}");
         },
         [](const fs::path&) { return std::string("Stored clocks are unreadable: nested deeper than 256 levels"); },
         nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::TempDir data;
        const auto settingsFile = [&] { KVKit::KVSettings::SetSettingsFile(data / "settings.json"); };
        BootHarness::Boot(data.Path(), {.before = settingsFile}, nullptr);
        c.plant(data.Path());
        const std::string plantedText = c.file ? Engine::Testing::FileText(data / c.file) : "";

        Engine::Testing::LogCapture log;
        bool arrived = false;
        std::string plantedPreference;
        std::optional<std::string> plantedSetting;
        BootHarness::Boot(data.Path(), {.arrived = MapArrived, .before = settingsFile},
                          [&](Engine::Runtime&, Engine::UiSystem&) {
                              arrived = true;
                              plantedPreference = Engine::PlayerPrefs::GetString("planted", "none");
                              plantedSetting = KVKit::KVSettings::Get("QUINTARA_TEST_PLANTED");
                          });
        EXPECT_TRUE(arrived);
        EXPECT_EQ(log.Count(c.line(data.Path())), 1) << ::testing::PrintToString(log.Texts(Engine::LogType::Warning))
                                                     << ::testing::PrintToString(log.Texts(Engine::LogType::Error));
        EXPECT_EQ(plantedPreference, "none");
        EXPECT_EQ(plantedSetting, std::nullopt);
        if (c.file && c.keptAside) {
            EXPECT_EQ(Engine::Testing::FileText(data / (std::string(c.file) + ".corrupt")), plantedText);
        } else if (c.file) {
            EXPECT_EQ(Engine::Testing::FileText(data / c.file), plantedText) << "the game never writes it";
        }
    }
}

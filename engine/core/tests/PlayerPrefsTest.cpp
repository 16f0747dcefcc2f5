#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/testsupport/CoreTestSupport.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"

using namespace Engine;

namespace {

struct PlayerPrefsFixture : ::testing::Test {
    Engine::Testing::TempDir dir;
    void SetUp() override { Application::Configure({.dataDir = dir.Path()}); }
    std::filesystem::path File() const { return dir / "playerprefs.json"; }
};

}  // namespace

TEST_F(PlayerPrefsFixture, ValuesSurviveASaveAndAReload) {
    PlayerPrefs::SetInt("lives", 3);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("name", "Ada \"Q\" \xC3\xA9");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::exists(dir / "playerprefs.json.tmp"));

    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("lives"), 3);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada \"Q\" \xC3\xA9");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("lives", "other type"), "other type") << "a key is read only as its own type";

    PlayerPrefs::SetString("lives", "three");  // a new type replaces the old
    EXPECT_EQ(PlayerPrefs::GetInt("lives", -1), -1);
    PlayerPrefs::Unload();  // unsaved changes are dropped
    EXPECT_EQ(PlayerPrefs::GetInt("lives"), 3);
}

TEST_F(PlayerPrefsFixture, ACorruptFileIsLoggedKeptAsideAndTheValuesStartEmpty) {
    for (const char* text : {"{\"ints\": {\"a\": 1", "[1,2,3]", "{\"ints\": 5}"}) {
        SCOPED_TRACE(text);
        std::ofstream(File(), std::ios::trunc) << text;
        PlayerPrefs::Unload();
        Engine::Testing::LogCapture log;
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_TRUE(log.Contains(LogType::Warning, "corrupt"));
        std::ifstream aside(dir / "playerprefs.json.corrupt");
        std::stringstream kept;
        kept << aside.rdbuf();
        EXPECT_EQ(kept.str(), text);
    }
    PlayerPrefs::SetInt("a", 2);
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

TEST_F(PlayerPrefsFixture, QuittingSavesAndAnUnwritableFolderFailsTheSave) {
    {
        Runtime runtime;
        PlayerPrefs::SetInt("level", 12);
        Application::Quit();
        runtime.Step(0.1);
        ASSERT_TRUE(runtime.HasQuit());
    }
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);

    std::ofstream(dir / "blocker") << "x";
    Application::Configure({.dataDir = dir / "blocker"});
    Engine::Testing::LogCapture log;
    PlayerPrefs::SetInt("x", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains(LogType::Error, "PlayerPrefs"));
}

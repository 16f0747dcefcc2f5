/*
 * Checks how Resources maps names without an extension to files below a root folder: texts,
 * pictures and whole folders of JSON texts. The tests that read files build a temporary tree and
 * point Resources at it with SetRoot. That root is static state that outlives a test, so a test of
 * the default root has to set the empty path first.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/tests/BundleTestSupport.h"
#include "engine/testsupport/LogCapture.h"

using namespace Engine;

TEST(Resources, FindsTextByPathWithoutExtensionAndRefusesEscapes) {
    Engine::Testing::LogCapture log;
    Testing::TempDir dir;
    AssetsTest::WriteFile(dir / "resources/BuildConfig.json", R"({"release":false})");
    AssetsTest::WriteFile(dir / "resources/audio/Mixer.txt", "mixer");
    // This file does exist next to the root, so an empty result for the escapes below means a
    // refusal and not a missing file.
    AssetsTest::WriteFile(dir / "secret.json", "outside");
    Resources::SetRoot(dir / "resources");

    EXPECT_EQ(Resources::LoadText("BuildConfig"), std::optional<std::string>(R"({"release":false})"));
    EXPECT_EQ(Resources::LoadText("audio/Mixer"), std::optional<std::string>("mixer"));
    EXPECT_FALSE(Resources::LoadText("Missing"));
    EXPECT_FALSE(Resources::Exists("audio"));  // a folder is not a resource
    // The third path begins inside the root and leaves it with its second step up; the last one
    // uses a backslash as its separator.
    for (const char* escape : {"../secret", "/etc/passwd", "audio/../../secret", "..\\secret"}) {
        EXPECT_FALSE(Resources::LoadText(escape)) << escape;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Refused resource path")) << escape;
    }
}

TEST(Resources, FindsPicturesByTheirPngFileAndRefusesEscapes) {
    Engine::Testing::LogCapture log;
    Testing::TempDir dir;
    AssetsTest::WriteFile(dir / "resources/Icons/SD/star.png", "png");
    // Shares the folder with the star, so only the extension keeps ResolvePicture from returning
    // it.
    AssetsTest::WriteFile(dir / "resources/Icons/SD/moon.json", "{}");
    AssetsTest::WriteFile(dir / "outside.png", "png");
    Resources::SetRoot(dir / "resources");
    EXPECT_EQ(Resources::ResolvePicture("Icons/SD/star"), dir / "resources/Icons/SD/star.png");
    EXPECT_FALSE(Resources::ResolvePicture("Icons/SD/moon")) << "a text resource is no picture";
    EXPECT_FALSE(Resources::ResolvePicture("Icons/SD")) << "a folder is no picture";
    EXPECT_FALSE(Resources::ResolvePicture("../outside"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Refused resource path"));
}

TEST(Resources, LoadsEveryJsonTextOfAFolderInNameOrder) {
    Testing::TempDir dir;
    AssetsTest::WriteFile(dir / "resources/products/b.json", "second");
    AssetsTest::WriteFile(dir / "resources/products/a.json", "first");
    AssetsTest::WriteFile(dir / "resources/products/notes.txt", "not a configuration");
    AssetsTest::WriteFile(dir / "resources/products/nested/c.json", "not directly in the folder");
    Resources::SetRoot(dir / "resources");

    using Texts = std::vector<std::pair<std::string, std::string>>;
    // The keys keep the folder and drop the extension. b.json was created first, so this order
    // comes from the names.
    EXPECT_EQ(Resources::LoadAllTexts("products"), (Texts{{"products/a", "first"}, {"products/b", "second"}}));
    EXPECT_TRUE(Resources::LoadAllTexts("missing").empty());
    // Puts the default root back, so that later users of Resources do not get this test's folder.
    Resources::SetRoot({});
}

TEST(Resources, DefaultRootIsThePackagedResourcesFolder) {
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root().filename(), "resources");
}

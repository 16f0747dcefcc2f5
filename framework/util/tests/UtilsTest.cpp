/*
 * Covers Utils and the small types beside it: path, text and enum helpers, command line arguments,
 * parsing with a default, packaged and cached files, camera extents and the connectivity probe.
 * Pure functions are checked in plain tests; the others use fixtures that capture the log, run
 * frames or build temporary folders. The command line, screen size and probe settings outlive a
 * single call, so tests that set them must reset them or set what they need first. Callbacks are
 * expected to have run when the call returns, as results are checked right after it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stack>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testsupport/LoopbackServer.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/errors/ArgumentException.h"
#include "framework/testsupport/FrameFixture.h"
#include "framework/testsupport/LogFixture.h"
#include "framework/util/CurrencyCultures.h"
#include "framework/util/FloatRange.h"
#include "framework/util/TryParseWithDefault.h"
#include "framework/util/Utils.h"

namespace {

using KVKit::Utils;
namespace fs = std::filesystem;

TEST(UtilsPathTest, PathHelpers) {
    struct Case {
        std::string got;
        std::string expected;
    };
    // MergePath drops one slash at the joint on each side and puts one in, so a// and //c keep
    // three. A rooted part makes CombinePath forget what came before it. GetParentFolder cuts at
    // the last slash, so a/b/ gives a/b and not a.
    const std::vector<Case> cases = {
        {Utils::MergePath("a/b/", "/c.txt"), "a/b/c.txt"},
        {Utils::MergePath("a/b", "c.txt"), "a/b/c.txt"},
        {Utils::MergePath("a//", "//c"), "a///c"},  // one separator dropped on each side, no more
        {Utils::CombinePath({}), ""},
        {Utils::CombinePath({"only"}), "only"},
        {Utils::CombinePath({"a", "b", "c.txt"}), "a/b/c.txt"},
        {Utils::CombinePath({"a", "/root", "c"}), "/root/c"},
        {Utils::GetParentFolder("a/b/c"), "a/b"},
        {Utils::GetParentFolder("single"), ""},
        {Utils::GetParentFolder("a/b/"), "a/b"},
        {Utils::GetParentFolder("/top"), ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(UtilsTextTest, CaseHelpers) {
    EXPECT_EQ(Utils::ToUpperFirst("hELLO"), "Hello");
    // Each word is brought to lower case and, from the second on, capitalised: game, Level,
    // Started.
    EXPECT_EQ(Utils::SnakeToCamelCase("game_level_STARTED"), "gameLevelStarted");
    EXPECT_EQ(Utils::ConcatenateAsCamelCase({"KV", "app"}), "kvApp");
    EXPECT_FLOAT_EQ(Utils::ParseFloatString("2.5", 1.0f), 2.5f);
    EXPECT_FLOAT_EQ(Utils::ParseFloatString("two", 1.0f), 1.0f);
}

class UtilsLogTest : public LogFixture {};

TEST_F(UtilsLogTest, AnEmptyCamelCaseListIsLoggedAndFails) {
    EXPECT_THROW(Utils::ConcatenateAsCamelCase({}), KVKit::ArgumentException);
    EXPECT_EQ(LastRecord().Message, "[KV] [Utils] - ConcatenateAsCameCase: empty stringArray");
}

TEST_F(UtilsLogTest, CommandLineArguments) {
    // The program name counts as entry 0, which puts the 7 at args[2]. --last stands at the end so
    // that no value can follow it.
    Utils::SetCommandLineArgs({"quintara", "--level", "7", "--fast", "--last"});
    EXPECT_EQ(Utils::GetCmdArg("--level", "1"), "7");
    EXPECT_TRUE(Utils::GetCmdFlag("--fast"));
    EXPECT_FALSE(Utils::GetCmdFlag("--slow"));
    // An argument without a value gives the default and logs an error; the record is read before
    // the next call can add its own.
    EXPECT_EQ(Utils::GetCmdArg("--last", "fallback"), "fallback");
    EXPECT_EQ(LastRecord().Message, "Error getting cmd arg --last");
    EXPECT_EQ(LastRecord().Level, KVKit::LogLevel::Error);
    EXPECT_EQ(Utils::GetCmdArg("--missing", "d"), "d");
    bool listed = false;
    for (const auto& [type, text] : console.Lines()) listed = listed || text == "args[2] 7";
    EXPECT_TRUE(listed);
    Utils::SetCommandLineArgs({});
}

TEST(TryParseWithDefaultTest, ParsesOrFallsBack) {
    using P = KVKit::TryParseWithDefault;
    // 300 is over 255 and gives the default; a plain cast would give 300 - 256 = 44.
    EXPECT_EQ(P::ToByte("300", 9), 9);
    EXPECT_EQ(P::ToByte("255", 9), 255);
    EXPECT_EQ(P::ToSByte("-128", 0), -128);
    EXPECT_EQ(P::ToInt16("40000", 1), 1);
    EXPECT_EQ(P::ToInt32(" 42 ", 0), 42);
    // Blanks around a number are accepted, but letters after it reject the whole text.
    EXPECT_EQ(P::ToInt32("42abc", 0), 0);
    EXPECT_EQ(P::ToInt32("", -1), -1);
    EXPECT_EQ(P::ToUInt32("-5", 3u), 3u);
    EXPECT_EQ(P::ToInt64("-9000000000", 0), -9000000000LL);
    EXPECT_EQ(P::ToUInt64("18446744073709551615", 0u), UINT64_MAX);
    EXPECT_FLOAT_EQ(P::ToSingle("1.5", 0.0f), 1.5f);
    EXPECT_FLOAT_EQ(P::ToSingle("1e999", 2.0f), 2.0f);
    EXPECT_DOUBLE_EQ(P::ToDouble("-0.25", 0.0), -0.25);
    // ToDecimal gives a long double, and the macro compares doubles. 12.75 is exact in binary, so
    // the cast loses nothing.
    EXPECT_DOUBLE_EQ(static_cast<double>(P::ToDecimal("12.75", 0.0L)), 12.75);
}

TEST(CurrencyCulturesTest, FormatsDollarsWithTwoDecimals) {
    EXPECT_EQ(KVKit::CurrencyCultures::Format(0), "$0.00");
    EXPECT_EQ(KVKit::CurrencyCultures::Format(999), "$999.00");
    EXPECT_EQ(KVKit::CurrencyCultures::Format(1234567), "$1,234,567.00");
    EXPECT_EQ(KVKit::CurrencyCultures::Format(-5), "-$5.00");
}

TEST(FloatRangeTest, ConvertsToAndFromAVector) {
    KVKit::FloatRange range(1.0f, 3.0f);
    // Both conversions must stay implicit for these initialisations to compile, with Min as x and
    // Max as y.
    Engine::Vector2 v = range;
    EXPECT_EQ(v, (Engine::Vector2{1.0f, 3.0f}));
    KVKit::FloatRange back = Engine::Vector2{4.0f, 5.0f};
    EXPECT_FLOAT_EQ(back.Min, 4.0f);
    EXPECT_FLOAT_EQ(back.Max, 5.0f);
}

class UtilsFilesTest : public LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        fs::create_directories(packaged.Path() / "StreamingAssets" / "dlc");
        std::ofstream(packaged.Path() / "StreamingAssets" / "dlc" / "manifest.json") << "{\"v\":1}";
        // This file exists one step above StreamingAssets, so a path that leaves the folder would
        // find it if it were let through.
        std::ofstream(packaged.Path() / "secret.txt") << "outside";
        Engine::ApplicationOptions options;
        options.dataDir = data.Path();
        options.packagedDataDir = packaged.Path();
        Engine::Application::Configure(options);
    }
    Engine::Testing::TempDir packaged;
    Engine::Testing::TempDir data;
};

TEST_F(UtilsFilesTest, PackagedFilesAreFoundAndReadButNeverOutsideTheirFolder) {
    struct Case {
        const char* path;
        bool exists;
        const char* text;
    };
    // In dlc/../../secret.txt the first .. only cancels dlc and the second one leaves the folder.
    // That path and the direct one must look like a missing file.
    for (const Case& c : {Case{"dlc/manifest.json", true, "{\"v\":1}"}, Case{"dlc/missing.json", false, ""},
                          Case{"../secret.txt", false, ""}, Case{"dlc/../../secret.txt", false, ""}}) {
        SCOPED_TRACE(c.path);
        // Starting from the opposite value makes a callback that never runs fail the check.
        bool exists = !c.exists;
        Utils::isFileInStreamingAssets(c.path, [&](bool e) { exists = e; });
        EXPECT_EQ(exists, c.exists);
        std::string text = "unset";
        Utils::ReadFileInStreamingAssets(c.path, [&](std::string t) { text = std::move(t); });
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(UtilsFilesTest, CachedFilesAreCopiedFromTheirFallbackOnce) {
    // The persistent folder is still empty, so the text comes from StreamingAssets, and a copy is
    // left under the same relative path.
    const std::string first = Utils::ReadCachedTextFile("dlc/manifest.json", Utils::BaseFolder::StreamingAssets,
                                                        Utils::BaseFolder::PersistentDataPath);
    EXPECT_EQ(first, "{\"v\":1}");
    // Only the copy is changed, so the next read tells the two sources apart. The stream creates
    // no folders: dlc must already have been made by the first read.
    std::ofstream(data.Path() / "dlc" / "manifest.json") << "changed";
    EXPECT_EQ(Utils::ReadCachedTextFile("dlc/manifest.json", Utils::BaseFolder::StreamingAssets,
                                        Utils::BaseFolder::PersistentDataPath),
              "changed");

    bool finished = false;
    Utils::RestoreFileFromDefault("dlc/manifest.json", "restored/m.json", Utils::BaseFolder::StreamingAssets,
                                  Utils::BaseFolder::PersistentDataPath, 10.0f, [&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(Utils::ReadTextFile("restored/m.json", Utils::BaseFolder::PersistentDataPath), "{\"v\":1}");

    const std::string nested = (data.Path() / "x" / "y" / "z").string();
    Utils::CreateFolderStructure(nested);
    EXPECT_TRUE(fs::is_directory(nested));
}

TEST_F(UtilsFilesTest, EachPlatformsPackagedFolderLiesUnderTheDataPath) {
    const std::string dataPath = packaged.Path().string();
    EXPECT_EQ(Utils::DataPath(), dataPath);
    EXPECT_EQ(Utils::androidStreamingAssets(), "jar:file://" + dataPath + "!/assets/");
    EXPECT_EQ(Utils::iosStreamingAssets(), dataPath + "/Raw/");
    EXPECT_EQ(Utils::defaultStreamingAssets(), dataPath + "/StreamingAssets/");
    // This build reads its packaged files from its own folder, not from a phone's.
    EXPECT_EQ(Utils::TranslateBaseFolder(Utils::BaseFolder::StreamingAssets), Utils::defaultStreamingAssets());
}

class UtilsCameraTest : public FrameFixture {
protected:
    // The screen size is static and would carry over into later tests.
    void TearDown() override {
        Engine::Canvas::SetScreenSize(1080, 1920);
        FrameFixture::TearDown();
    }
};

TEST_F(UtilsCameraTest, TheExtentsAreHalfWhatTheMainCameraShows) {
    // Without a camera the extents and bounds are zero vectors and a log line tells why.
    EXPECT_EQ(Utils::camera(), nullptr);
    EXPECT_EQ(Utils::GetCameraExtents(), (Engine::Vector2{0, 0}));
    EXPECT_TRUE(console.Contains(Engine::LogType::Log, "No main camera!"));
    EXPECT_EQ(Utils::GetCameraBoundsMin(), (Engine::Vector2{0, 0}));

    auto* object = Engine::GameObject::Create("Camera");
    object->rectTransform.anchoredPosition = {1, -1};
    auto* camera = object->AddComponent<Engine::Camera>();
    camera->orthographicSize = 2;
    Frame();
    EXPECT_EQ(Utils::camera(), camera);
    struct Case {
        int width, height;
        Engine::Vector2 extents;
    };
    // The half height is the orthographicSize, 2, and the half width is 2 * width / height: 2 *
    // 1080 / 1920 = 1.125. The bounds add this to the camera's place, so the first row spans x
    // from 1 - 1.125 = -0.125 to 2.125 and y from -3 to 1.
    for (const Case& k : {Case{1080, 1920, {1.125f, 2}}, Case{1920, 1080, {3.5555556f, 2}}, Case{500, 500, {2, 2}}}) {
        Engine::Canvas::SetScreenSize(k.width, k.height);
        const Engine::Vector2 extents = Utils::GetCameraExtents();
        EXPECT_FLOAT_EQ(extents.x, k.extents.x) << k.width << "x" << k.height;
        EXPECT_FLOAT_EQ(extents.y, k.extents.y) << k.width << "x" << k.height;
        EXPECT_FLOAT_EQ(Utils::GetCameraBoundsMin().x, 1 - k.extents.x);
        EXPECT_FLOAT_EQ(Utils::GetCameraBoundsMin().y, -1 - k.extents.y);
        EXPECT_FLOAT_EQ(Utils::GetCameraBoundsMax().x, 1 + k.extents.x);
        EXPECT_FLOAT_EQ(Utils::GetCameraBoundsMax().y, -1 + k.extents.y);
    }
}

enum class Shade { Light, Dark = 5, Muted };
// An enumeration does not carry its names at run time, so TryParse and ToEnum are handed this
// table as a template argument.
struct ShadeNames {
    static constexpr std::pair<Shade, const char*> Names[] = {
        {Shade::Light, "Light"}, {Shade::Dark, "Dark"}, {Shade::Muted, "Muted"}};
};
enum class Odd { First = 1, Second = 2 };
struct OddNames {
    static constexpr std::pair<Odd, const char*> Names[] = {{Odd::First, "First"}, {Odd::Second, "Second"}};
};

TEST(UtilsEnumTest, MembersAreFoundByTheirExactName) {
    struct Case {
        const char* text;
        bool found;
        Shade parsed;     // what TryParse gives
        Shade orDefault;  // what ToEnum gives with Muted as the default
    };
    const Case cases[] = {
        {"Dark", true, Shade::Dark, Shade::Dark},    {"Light", true, Shade::Light, Shade::Light},
        {"dark", false, Shade::Light, Shade::Muted}, {"Dark ", false, Shade::Light, Shade::Muted},
        {"", false, Shade::Light, Shade::Muted},     {"Purple", false, Shade::Light, Shade::Muted},
        {"5", false, Shade::Light, Shade::Muted},
    };
    for (const Case& k : cases) {
        // Dark is expected by no failing row, so the check of parsed shows that a failure
        // overwrites the variable with Light, the value 0.
        Shade parsed = Shade::Dark;
        EXPECT_EQ(Utils::TryParse<ShadeNames>(k.text, parsed), k.found) << k.text;
        EXPECT_EQ(parsed, k.parsed) << k.text;
        EXPECT_EQ(Utils::ToEnum<ShadeNames>(k.text, Shade::Muted), k.orDefault) << k.text;
    }
    // A failed parse gives the enumeration's zero value, also when no member has it.
    Odd odd = Odd::Second;
    EXPECT_FALSE(Utils::TryParse<OddNames>("Third", odd));
    // Odd has no member for 0, so the number itself is compared.
    EXPECT_EQ(static_cast<int>(odd), 0);
    EXPECT_EQ(Utils::ToEnum<OddNames>("Third", Odd::Second), Odd::Second);
    EXPECT_EQ(Utils::ToEnum<OddNames>("First", Odd::Second), Odd::First);
}

TEST(UtilsConnectivityTest, ProbesAtMostOncePerSecondAndNeedsA2xx) {
    Engine::Testing::LoopbackServer server;
    std::atomic<int> requests{0};
    std::atomic<int> status{204};
    server.Get("/probe", [&](const Engine::Testing::LoopbackRequest&, Engine::Testing::LoopbackResponse& response) {
        ++requests;
        response.status = status.load();
    });
    Utils::SetConnectivityProbeAddress(server.Url("/probe"));
    Utils::ResetConnectivityProbe();
    EXPECT_TRUE(Utils::CheckInternetConnection());
    // The server now answers with an error, but the answer of less than a second ago is reused,
    // and the count stays at 1.
    status = 500;
    EXPECT_TRUE(Utils::CheckInternetConnection()) << "the answer of the last second";
    EXPECT_EQ(requests.load(), 1);
    // Forgets the kept answer, so that the next check really asks and gets the 500.
    Utils::ResetConnectivityProbe();
    EXPECT_FALSE(Utils::CheckInternetConnection());
    EXPECT_EQ(requests.load(), 2);

    Utils::SetConnectivityProbeAddress("");
    Utils::ResetConnectivityProbe();
    EXPECT_FALSE(Utils::CheckInternetConnection());
}

}  // namespace

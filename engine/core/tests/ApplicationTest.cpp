/*
 * Checks how Application picks its folders, reads the locale, derives the device identifier,
 * filters addresses and reports its facts. Most rules are tested through tables of cases, with
 * SCOPED_TRACE naming the row that failed. Application is configured through static calls, so a
 * setting outlives the test that made it; tests that change shared settings may have to put them
 * back before they end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/core/Application.h"
#include "engine/testsupport/CoreTestSupport.h"
#include "engine/testsupport/EnvVar.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"

using namespace Engine;
namespace fs = std::filesystem;
using Engine::Testing::EnvVar;

namespace {

// GoogleTest builds a new fixture object for each test, so each gets a temporary folder of its
// own.
struct ApplicationFixture : ::testing::Test {
    Engine::Testing::TempDir dir;
};

}  // namespace

// The first three rows also set every source of lower rank, so they prove the order and not just
// that a source is read: in the first, the variable, XDG_DATA_HOME and HOME all name other
// folders, yet "opt" must win.
TEST_F(ApplicationFixture, PersistentDataFolderFollowsItsOverridesInOrder) {
    struct Case {
        const char* what;
        bool option;
        // std::nullopt means an unset variable and an empty string one set to nothing; the last
        // row relies on the difference.
        std::optional<std::string> dataDirVar, xdg, home;
        fs::path expected;  // relative to the temporary folder
    };
    const std::string t = dir.Path().string();
    const Case cases[] = {
        {"option wins", true, t + "/var", t + "/xdg", t + "/home", "opt"},
        {"variable next", false, t + "/var", t + "/xdg", t + "/home", "var"},
        {"XDG_DATA_HOME next", false, std::nullopt, t + "/xdg", t + "/home", "xdg/quintara"},
        {"relative XDG_DATA_HOME is ignored", false, std::nullopt, std::string("rel"), t + "/home",
         "home/.local/share/quintara"},
        {"empty variables count as unset", false, std::string(), std::string(), t + "/home",
         "home/.local/share/quintara"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before Configure, so the case holds whether the variables are read there or only
        // when the path is asked for.
        EnvVar a("QUINTARA_DATA_DIR", c.dataDirVar), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        ApplicationOptions options;
        if (c.option) options.dataDir = dir / "opt";
        Application::Configure(options);
        EXPECT_EQ(Application::PersistentDataPath(), dir / c.expected);
        EXPECT_TRUE(fs::is_directory(dir / c.expected)) << "created when missing";
    }
}

// A regular file stands where a parent folder is needed, so creating "data" below it fails even
// for root, whom folder permissions would not stop.
TEST_F(ApplicationFixture, AFolderThatCannotBeCreatedIsAClearError) {
    std::ofstream(dir / "file") << "x";
    Engine::Testing::LogCapture log;
    Application::Configure({.dataDir = dir / "file" / "data"});
    try {
        Application::PersistentDataPath();
        // FAIL returns from the test, so the log is checked only after an error was thrown.
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((dir / "file" / "data").string()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(log.Contains(LogType::Error, "cannot create the data folder"));
}

// Language and code are separate results: "xx_YY" is an Unknown language but still gives "xx",
// while "zh_TW" and "zh_CN" share the code "zh" and differ in language by their region.
TEST(Application, LanguageComesFromTheLocale) {
    struct Case {
        const char* locale;
        SystemLanguage language;
        const char* code;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", SystemLanguage::German, "de"},
        {"pt_BR", SystemLanguage::Portuguese, "pt"},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional, "zh"},
        {"zh_CN", SystemLanguage::ChineseSimplified, "zh"},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian, "nb"},
        {"sr_RS@latin", SystemLanguage::SerboCroatian, "sr"},
        {"C.UTF-8", SystemLanguage::English, "en"},
        {"POSIX", SystemLanguage::English, "en"},
        {"xx_YY", SystemLanguage::Unknown, "xx"},
        {"", SystemLanguage::Unknown, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Application::LanguageFromLocale(c.locale), c.language);
        EXPECT_EQ(Application::LanguageCodeFromLocale(c.locale), c.code);
    }
    EXPECT_EQ(Application::LanguageName(SystemLanguage::German), "German");

    // LC_ALL over LC_MESSAGES over LANG.
    EnvVar all("LC_ALL", std::nullopt), messages("LC_MESSAGES", std::string("fr_FR.UTF-8")),
        lang("LANG", std::string("de_DE"));
    // LC_ALL is unset and LANG is German, so French can come only from LC_MESSAGES.
    EXPECT_EQ(Application::GetSystemLanguage(), SystemLanguage::French);
    // LC_MESSAGES is still French here, so "it" shows that LC_ALL outranks it, and that the answer
    // of the call above was not kept.
    EnvVar all2("LC_ALL", std::string("it_IT"));
    EXPECT_EQ(Application::SystemLanguageCode(), "it");
}

// Fixed ids come first, to test the derivation alone; then the identifier of the machine that runs
// the test is checked by its properties, as its value differs from one machine to the next.
TEST(Application, DeviceIdentifierIsAStableHashThatHidesTheMachineId) {
    const std::string machineId = "0123456789abcdef0123456789abcdef";
    const std::string id = Application::DeviceIdentifierFromMachineId(machineId);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The sample id is itself 32 lower-case hex digits, so the two checks above would pass if it
    // came back unchanged.
    EXPECT_NE(id, machineId);
    EXPECT_EQ(id, Application::DeviceIdentifierFromMachineId(machineId));
    EXPECT_NE(id, Application::DeviceIdentifierFromMachineId("fedcba9876543210fedcba9876543210"));

    Engine::Testing::TempDir dir;  // where a machine without an id keeps its random one
    Application::Configure({.dataDir = dir.Path()});
    const std::string device = Application::DeviceUniqueIdentifier();
    EXPECT_EQ(device.size(), 32u);
    EXPECT_EQ(device, Application::DeviceUniqueIdentifier());
    std::ifstream in("/etc/machine-id");
    std::string raw;
    // Runs only where the machine has a readable id to compare with.
    if (in && std::getline(in, raw) && !raw.empty()) {
        // Half of the raw id is searched for, which also catches an identifier that contains just
        // a part of it.
        EXPECT_EQ(device.find(raw.substr(0, 16)), std::string::npos);
        EXPECT_EQ(device, Application::DeviceIdentifierFromMachineId(raw));
    }
    // The data folder belongs to `dir`, which ends with this test, so the options must not go on
    // naming it.
    Application::Configure({});
}

// A recording opener takes the place of the real one, so nothing is launched and the test can tell
// a refused address from one that was passed on.
TEST(Application, OpenUrlPassesOnlyWebAndMailAddresses) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Engine::Testing::LogCapture log;
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://example.org", true},
        {"mailto:help@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://a.org/ x", false},
        {"https://a.org/\n--x", false},
        {"", false},
        {"no-scheme", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Emptied for each case, so that the count below is 1 or 0 for this address alone.
        opened.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.accepted);
        EXPECT_EQ(opened.size(), c.accepted ? 1u : 0u);
    }
    // The opener refers to the local `opened`, so it must not stay installed once the test
    // returns.
    Application::SetUrlOpener(nullptr);
}

TEST(Application, FactsAndQuit) {
    EXPECT_EQ(Application::Identifier(), "com.kvstudio.quintara");
    EXPECT_FALSE(Application::Version().empty());
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
    // Put back to the value checked at the start, which later tests may expect.
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);

    Engine::Testing::TempDir dir;
    Application::Configure({.packagedDataDir = dir.Path(), .version = "1.2.3"});
    EXPECT_EQ(Application::PackagedDataPath(), dir.Path());
    EXPECT_EQ(Application::Version(), "1.2.3");
    // Empty options replace the earlier ones as a whole: the packaged folder is again the default
    // named "assets", not the temporary one.
    Application::Configure({});
    EXPECT_EQ(Application::PackagedDataPath().filename(), "assets");
}

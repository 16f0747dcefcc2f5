/*
 * Checks the QA tools without drawing a frame: input parsing, the fields of a download row, two
 * label formats, the time scale's reset, the log lines given when no level is open, and the host's
 * installation. The tests call the tools' methods directly and compare public state, log entries
 * or the overlay's panel count. Time scale, build configuration and the installed host are shared
 * by the whole process, so the tests that change them also put them back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/devtools/ForceCompleteQATools.h"
#include "app/devtools/NonogramStatisticsQATools.h"
#include "app/devtools/QAInput.h"
#include "app/devtools/QAPanelsTool.h"
#include "app/devtools/TimescaleQATool.h"
#include "app/devtools/UIDlcReport.h"
#include "campaigns/PackageResourcesProvider.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/BuildConfig.h"
#include "framework/debug/DebugOverlay.h"

namespace {

using namespace Quintara::QATools;
using Quintara::Campaign::DLCStatus;
using Quintara::Campaign::PackDownloadReport;

TEST(QAToolsTest, InputsAcceptOnlyWholeNumbers) {
    // Spaces on either side are refused rather than trimmed, and the last text has 20 digits, more
    // than a long long can hold.
    const std::vector<std::pair<std::string, std::optional<long long>>> cases = {
        {"250", 250},         {"-40", -40},           {"0", 0},
        {"", std::nullopt},   {"12.5", std::nullopt}, {"abc", std::nullopt},
        {" 7", std::nullopt}, {"7 ", std::nullopt},   {"99999999999999999999", std::nullopt}};
    for (const auto& [text, expected] : cases) {
        QAInput input;
        input.Set(text);
        // The quotes in the message make leading and trailing spaces visible.
        EXPECT_EQ(input.WholeNumber(), expected) << '"' << text << '"';
    }
}

TEST(QAToolsTest, ADownloadRowShowsTheErrorAndTheButtonOnlyWhileThePackageIsNotPreloaded) {
    auto pack = std::make_shared<Quintara::Campaign::PackageResourcesProvider>();
    pack->Id = "Winter";
    struct Case {
        DLCStatus status;
        const char* name;
        bool error, button;
    };
    const Case cases[] = {{DLCStatus::InQueue, "InQueue", false, true},
                          {DLCStatus::Preloaded, "Preloaded", false, false},
                          {DLCStatus::Error, "Error", true, true},
                          {DLCStatus::NotLoaded, "NotLoaded", false, true}};
    for (const auto& c : cases) {
        PackDownloadReport report(pack, c.status);
        // Set for all four statuses, so the empty text expected for three of them shows that
        // UpdateUI leaves it out.
        report.Error = "bundle missing";
        // A row on the stack is enough here, as Init and UpdateUI do not call shared_from_this;
        // Download would need a shared owner.
        UIDlcReport row;
        row.Init(report);
        EXPECT_EQ(row.Name, "Winter");
        EXPECT_EQ(row.Status, c.name);
        EXPECT_EQ(row.ErrorShown, c.error) << c.name;
        EXPECT_EQ(row.Error, c.error ? "bundle missing" : "") << c.name;
        EXPECT_EQ(row.DownloadButtonShown, c.button) << c.name;
    }
}

TEST(QAToolsTest, TheStatisticsCounterShowsAtLeastThreeDigits) {
    // Three digits are a minimum width, not a limit: 7 is padded to 007, while 1234 keeps its four
    // digits.
    const std::vector<std::pair<int, std::string>> cases = {{7, "007"}, {0, "000"}, {42, "042"}, {1234, "1234"}};
    for (const auto& [counter, text] : cases) EXPECT_EQ(NonogramStatisticsQATools::CounterText(counter), text);
}

TEST(QAToolsTest, TheTimescaleSliderSetsTheEngineTimeUntilTheToolGoes) {
    {
        // The inner scope ends the tool's life, so its destructor has run before the last check.
        TimescaleQATool tool;
        EXPECT_EQ(tool.Label(), "Timescale: 1.0");
        // 0.25 is exact in binary, so ten times it is a true half (2.5) and tests the rounding
        // itself.
        tool.SetTimescale(0.25f);
        EXPECT_FLOAT_EQ(Engine::Time::timeScale, 0.25f);
        EXPECT_EQ(tool.Label(), "Timescale: 0.3") << "halves round away from zero";
    }
    EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1.0f);
}

TEST(QAToolsTest, TheLevelToolsSayWhenNoLevelIsOpen) {
    // Stands before the calls so that it is there to catch what they log.
    Engine::Testing::LogCapture log;
    ForceCompleteQATools().ForceComplete();
    PowerupsQATool().TestScatterSpray();
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "NonogramGraphics object not found."));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "NonogramGraphics not found - QA Tool will not work"));
}

TEST(QAToolsTest, TheHostRefusesAReleaseConfigurationAndOtherwiseAddsOneOverlayPanel) {
    Engine::Testing::TempDir resources;
    auto configure = [&](bool release) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before it is read.
        std::ofstream(resources / "BuildConfig.json")
            << "{\"isRelease\":" << (release ? "true" : "false") << ",\"debugTools\":true}";
        Engine::Resources::SetRoot(resources.Path());
        // Without this, Install could go by a configuration cached earlier instead of the file
        // just written.
        KVKit::BuildConfig::ResetCache();
    };
    // Compared as a difference, so panels that were already registered do not matter.
    const auto before = KVKit::DebugOverlay::PanelCount();
    configure(true);
    EXPECT_FALSE(QAPanelsTool::Install());
    EXPECT_FALSE(QAPanelsTool::IsInstalled());
    EXPECT_EQ(KVKit::DebugOverlay::PanelCount(), before);
    configure(false);
    EXPECT_TRUE(QAPanelsTool::Install());
    EXPECT_EQ(KVKit::DebugOverlay::PanelCount(), before + 1);
    EXPECT_EQ(QAPanelsTool::Instance()->ShownTool(), 0) << "the first tool starts shown";
    // The host is held in a static and would outlive the test, along with its panel.
    QAPanelsTool::Uninstall();
    EXPECT_EQ(KVKit::DebugOverlay::PanelCount(), before);
    // Drops the configuration read from the temporary folder, so that later tests do not get it.
    KVKit::BuildConfig::ResetCache();
}

}  // namespace

/*
 * Exercises the debug panel against the framework log: which lines its rows show, how the level,
 * source and remote-shipping controls change LogConfig, and how long the debug and crash buttons
 * must be held. Log records, configuration files and ads texts are put in place before MakeCanvas,
 * because that call runs the panel's first frame. LogConfig, LogManagement and the static hooks of
 * KVDebugUI outlive a single panel, so state from one case reaches the next unless it is set
 * again.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "framework/debug/KVDebugUI.h"
#include "framework/debug/testsupport/DebugPanelFixture.h"
#include "framework/log/KVDebug.h"
#include "framework/log/LogConfig.h"
#include "framework/log/LogManagement.h"

namespace {

using KVKit::KVDebugUI;
using KVKit::LogConfig;
using KVKit::LogLevel;
using KVKit::LogManagement;
using KVKit::SourceTypes;

class KVDebugUITest : public DebugPanelFixture {};

std::vector<std::string> NonEmptyRows(const KVDebugUI& panel) {
    std::vector<std::string> rows;
    for (const auto& row : panel.debugLogsText)
        if (!row.empty()) rows.push_back(row);
    return rows;
}

TEST_F(KVDebugUITest, RowsHoldTheNewestDisplayLinesAtTheBottomAndRefreshOnlyWhenAsked) {
    LogManagement::Log("Board", "first", SourceTypes::Game);
    LogManagement::LogWarning("Shop", "second", SourceTypes::Ads);
    LogManagement::LogError("KVApp", "third");
    auto* panel = MakeCanvas();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(KVDebugUI::instance.Get(), panel);
    EXPECT_FALSE(KVDebugUI::isInstanceNull);

    // The panel's own start logs the debug-log line on the console only, not in the history.
    const auto lines = LogManagement::GetLogHistory(KVDebugUI::LOG_COUNT);
    ASSERT_EQ(lines.size(), 3u);
    // Rows fill from the end: three lines take indexes 197 to 199, and 196 just above them stays
    // empty.
    EXPECT_EQ(std::vector<std::string>(panel->debugLogsText.end() - 3, panel->debugLogsText.end()), lines);
    EXPECT_TRUE(panel->debugLogsText[196].empty());
    // regex_match must cover the whole line, so the red colour tag, the millisecond stamp and the
    // closing line break are all part of the check.
    EXPECT_TRUE(std::regex_match(lines[2],
                                 std::regex(R"(<color=#ff0000>\[\d\d:\d\d:\d\d\.\d{3}\] \[KVApp\]: third</color>\n)")))
        << lines[2];

    LogManagement::LogInfo("Board", "fourth", SourceTypes::Game);
    Frame();
    EXPECT_EQ(NonEmptyRows(*panel).size(), 3u) << "a new record alone does not refresh the rows";
    // An engine error reaching the framework's handler asks the panel for a refresh.
    KVKit::KVDebug::LogHandler("engine error", "", static_cast<int>(Engine::LogType::Error));
    Frame();
    EXPECT_NE(panel->debugLogsText[199].find("fourth"), std::string::npos);
    EXPECT_NE(panel->debugLogsText[196].find("first"), std::string::npos);

    // Raising the level empties every row first: the rows above the newer block stay empty.
    panel->OnPressWarningLogLevelBtn();
    EXPECT_EQ(LogConfig::LevelOfLog, LogLevel::Warning);
    const auto rows = NonEmptyRows(*panel);
    // Before the press, 196 to 199 held first, second, third and fourth. Two lines pass the
    // Warning level and land in 198 and 199, so without the emptying the count would be 4.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(panel->debugLogsText[198].find("second"), std::string::npos);
    EXPECT_NE(panel->debugLogsText[199].find("third"), std::string::npos);
    const std::vector<KVDebugUI::ButtonColors> colors(panel->logLevelButtons.begin(), panel->logLevelButtons.end());
    EXPECT_EQ(colors, (std::vector<KVDebugUI::ButtonColors>{KVDebugUI::GreyButton, KVDebugUI::GreyButton,
                                                            KVDebugUI::YellowButton, KVDebugUI::YellowButton,
                                                            KVDebugUI::YellowButton}));

    panel->OnPressClearLogs();
    // No frame runs after the press, so the press itself has to empty both the rows and the
    // history.
    EXPECT_TRUE(NonEmptyRows(*panel).empty());
    EXPECT_EQ(LogManagement::GetLogHistoryCount(), 0);
}

TEST_F(KVDebugUITest, OnlyTheNewestTwoHundredOfMoreShownRecordsFillTheRows) {
    for (int i = 0; i < 250; ++i) LogManagement::Log("Loop", "line " + std::to_string(i), SourceTypes::Game);
    auto* panel = MakeCanvas();
    // Of records 0 to 249 the last 200 fit, so the top row is 250 - 200 = 50. The "<" that follows
    // the message keeps a longer number from matching.
    EXPECT_NE(panel->debugLogsText[0].find("line 50<"), std::string::npos);
    EXPECT_NE(panel->debugLogsText[199].find("line 249<"), std::string::npos);
}

TEST_F(KVDebugUITest, SourceTogglesDriveTheFilter) {
    auto* panel = MakeCanvas();
    using Filter = std::vector<SourceTypes>;
    struct Step {
        const char* action;
        SourceTypes type;  // for a source toggle; All means the "All" toggle
        bool on;
        Filter filter;
        bool allToggle;
    };
    // The steps share one panel and each starts from the filter the last one left, so their order
    // matters. Turning Logs off under All replaces it by the six other single types; turning Logs
    // back on completes the seven and folds them into All again, yet the All toggle stays off. The
    // filter is compared as a vector, so the order of types counts too.
    const std::vector<Step> steps = {
        {"game off",
         SourceTypes::Game,
         false,
         {SourceTypes::Undefined, SourceTypes::Build, SourceTypes::Ads, SourceTypes::External, SourceTypes::Logs,
          SourceTypes::TimerAds},
         false},
        {"ads off",
         SourceTypes::Ads,
         false,
         {SourceTypes::Undefined, SourceTypes::Build, SourceTypes::External, SourceTypes::Logs, SourceTypes::TimerAds},
         false},
        {"all on", SourceTypes::All, true, {SourceTypes::All}, true},
        {"logs off",
         SourceTypes::Logs,
         false,
         {SourceTypes::Undefined, SourceTypes::Build, SourceTypes::Ads, SourceTypes::External, SourceTypes::Game,
          SourceTypes::TimerAds},
         false},
        {"logs back on", SourceTypes::Logs, true, {SourceTypes::All}, false},
        {"all off", SourceTypes::All, false, {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        if (step.type == SourceTypes::All)
            panel->OnChangeToggleSrcTypeAll(step.on);
        else
            panel->OnChangeToggleSrcType(step.type, step.on);
        EXPECT_EQ(LogConfig::SrcTypesFilter, step.filter);
        EXPECT_EQ(panel->togSrcTypeAll, step.allToggle);
    }
    ASSERT_EQ(panel->srcTypes.size(), 8u);
    EXPECT_EQ(panel->srcTypes.back(), SourceTypes::All);
}

TEST_F(KVDebugUITest, HoldingTheDebugButtonOverTwoSecondsHidesThePanel) {
    struct Case {
        const char* name;
        double press, release;
        bool hides;
    };
    // The held time must exceed 2 s: 1.5 and exactly 2.0 do not hide the panel, 2.5 does. Over
    // midnight the time of day wraps, so 2 - 86399 = -86397 is negative and counts as short.
    const std::vector<Case> cases = {
        {"short press", 100.0, 101.5, false},
        {"exactly two seconds", 100.0, 102.0, false},
        {"long press", 100.0, 102.5, true},
        {"across midnight", 86399.0, 2.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* panel = MakeCanvas();
        double now = c.press;
        // The hook reads now by reference, so assigning now between press and release moves the
        // panel's clock without waiting.
        KVDebugUI::LocalTimeOfDay = [&now] { return now; };
        panel->OnPressDebugButton();
        now = c.release;
        EXPECT_EQ(panel->OnReleaseDebugButton(), c.hides);
        EXPECT_EQ(panel->gameObject()->activeSelf(), !c.hides);
        EXPECT_EQ(KVDebugUI::instance.Get() == nullptr, c.hides);
        Engine::Destroy(panel->gameObject());
        Frame();
    }
}

TEST_F(KVDebugUITest, CrashButtonCrashesOnlyAfterThreeSecondsHeld) {
    int crashes = 0;
    // Counts the crash instead of ending the test process. The count runs on over both cases, so
    // the expected values are totals.
    KVDebugUI::FatalError = [&crashes] { ++crashes; };
    auto* panel = MakeCanvas();
    struct Case {
        double held;
        int crashes;
    };
    for (const Case c : {Case{2.9, 0}, Case{3.1, 1}}) {
        SCOPED_TRACE(c.held);
        LogManagement::ResetLogs();
        panel->OnPressCrashButton();
        // Adding 0.5 rounds to the nearest frame, since the cast alone would cut a product lying
        // just under a whole number: 2.9 s gives 29 frames and 3.1 s gives 31.
        const int frames = static_cast<int>(c.held * 10 + 0.5);
        for (int i = 0; i < frames; ++i) Frame(0.1);
        // 31 frames expect about 1.033, so the fill is not capped at 1.
        EXPECT_NEAR(panel->CrashButtonFill, frames * 0.1 / 3.0, 1e-3) << "the fill grows towards full over 3 s";
        panel->OnReleaseCrashButton();
        EXPECT_EQ(panel->CrashButtonFill, 0.0f);
        EXPECT_EQ(panel->crashButtonPressTime, 0.0);
        EXPECT_EQ(crashes, c.crashes);
        std::vector<std::string> messages;
        for (const auto& record : LogManagement::Records()) messages.push_back(record.Message);
        // The release message comes before the crash message: the hold time is judged on release,
        // and the press adds no record.
        const std::vector<std::string> expected =
            c.crashes ? std::vector<std::string>{"Crash button released.", "Triggering forced crash."}
                      : std::vector<std::string>{"Crash button released."};
        EXPECT_EQ(messages, expected);
    }
}

TEST_F(KVDebugUITest, RemoteShippingCannotBeSwitchedOnFromThePanelInAReleaseBuild) {
    struct Case {
        const char* name;
        bool release;
        bool assetFlag;
        bool onAfterCreation;
        bool onAfterToggle;
    };
    const std::vector<Case> cases = {
        {"developer build, asset off", false, false, false, true},
        {"developer build, asset on", false, true, true, true},
        {"release build, asset off", true, false, false, false},
        {"release build, asset on", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is static, so it is cleared before each case; the configs must be written
        // before MakeCanvas, which is where the asset value is taken up.
        LogConfig::ShouldSendToDatadog = false;
        WriteConfigs(c.release, /*debugTools=*/true, c.assetFlag);
        auto* panel = MakeCanvas();
        EXPECT_EQ(LogConfig::ShouldSendToDatadog, c.onAfterCreation);
        panel->OnPressConfigLogs();
        EXPECT_EQ(panel->togShouldSendToRemote, c.onAfterCreation);
        // In a release build the request is refused and the panel's own toggle returns to off with
        // it.
        panel->OnChangeShouldLogRemoteToogle(true);
        EXPECT_EQ(LogConfig::ShouldSendToDatadog, c.onAfterToggle);
        EXPECT_EQ(panel->togShouldSendToRemote, c.onAfterToggle);
        panel->OnChangeShouldLogRemoteToogle(false);
        EXPECT_FALSE(LogConfig::ShouldSendToDatadog) << "switching off always works";
        Engine::Destroy(panel->gameObject());
        Frame();
    }
}

TEST_F(KVDebugUITest, NoDebugCanvasOutsideDeveloperBuilds) {
    WriteConfigs(/*release=*/true, /*debugTools=*/false, /*logToRemote=*/true);
    // debugTools is what withholds the template: the release cases above still get a panel with it
    // on. Without a registered template Instantiate gives null, and the asset's remote flag is not
    // applied.
    EXPECT_FALSE(KVKit::KVDebugCanvasTemplate::Register());
    EXPECT_EQ(Engine::Instantiate(KVKit::KVDebugCanvasTemplate::NAME), nullptr);
    EXPECT_FALSE(LogConfig::ShouldSendToDatadog);
}

TEST_F(KVDebugUITest, StartShowsBuildAndAdsTextsAndPlacesTheButtonAtTheConfiguredCorner) {
    KVDebugUI::SetAdsConfig("{\"raw\":1}");
    KVDebugUI::SetAdsParsedConfig("parsed");
    auto* panel = MakeCanvas();
    EXPECT_EQ(panel->BuildInfoText, KVKit::BuildConfig::Get().ToString());
    EXPECT_EQ(panel->AdsConfigText, "{\"raw\":1}");
    EXPECT_EQ(panel->AdsConfigParsedText, "parsed");
    EXPECT_EQ(panel->debugButtonAnchor, (Engine::Vector2{1, 0})) << "BottomRight";

    struct Corner {
        KVKit::DebugUiPosition position;
        Engine::Vector2 anchor;
    };
    // x runs from 0 at the left to 1 at the right and y from 0 at the bottom to 1 at the top; 9
    // names no corner and falls back to the top left.
    for (const Corner& c :
         {Corner{KVKit::DebugUiPosition::TopLeft, {0, 1}}, Corner{KVKit::DebugUiPosition::TopRight, {1, 1}},
          Corner{KVKit::DebugUiPosition::BottomLeft, {0, 0}}, Corner{static_cast<KVKit::DebugUiPosition>(9), {0, 1}}})
        EXPECT_EQ(KVDebugUI::AnchorFor(c.position), c.anchor) << static_cast<int>(c.position);
}

}  // namespace

/*
 * Tests the small debug components by running frames of chosen length and reading their public
 * texts and flags. The components take their data from static hooks, such as the allocated-bytes
 * function and the remote-configuration source, which the tests point at local variables. The
 * fixture therefore clears those hooks after each test. The last test needs no fixture, because it
 * only calls a static formatting function.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/debug/BuildInfoUI.h"
#include "framework/debug/DebugStopWatch.h"
#include "framework/debug/KVDebugUILogs.h"
#include "framework/debug/PerformanceDebugUI.h"
#include "framework/debug/testsupport/DebugPanelFixture.h"
#include "framework/log/LogManagement.h"
#include "framework/remoteconfig/IRemoteConfig.h"

namespace {

using KVKit::BuildInfoUI;
using KVKit::PerformanceDebugUI;

class FakeRemoteConfig : public KVKit::IRemoteConfig {
public:
    std::string GetValue(const std::string& key) override {
        // Recording each key lets a test check which value was asked for and that it was asked for
        // only once.
        keys.push_back(key);
        return "hello";
    }
    std::string GetRemoteValue(const std::string&) override { return {}; }
    std::vector<std::string> keys;
};

class DebugLabelsTest : public DebugPanelFixture {
protected:
    void TearDown() override {
        // These hooks are static and may hold references to locals of a test body that has already
        // returned, so they are emptied before the base teardown runs.
        BuildInfoUI::RemoteConfigSource = nullptr;
        PerformanceDebugUI::AllocatedBytes = nullptr;
        DebugPanelFixture::TearDown();
    }
};

TEST_F(DebugLabelsTest, FrameRateIsSmoothedFromZeroAndMemoryRefreshesOnceOverTheRate) {
    double bytes = 12'345'678;
    PerformanceDebugUI::AllocatedBytes = [&bytes] { return bytes; };
    auto* label = Engine::GameObject::Create("Perf")->AddComponent<PerformanceDebugUI>();
    Frame(0.25);  // start, then the first update
    // The smoothed time starts at 0 and takes 10 % of the difference: 0.025 s, so 40 fps.
    EXPECT_EQ(label->FpsText, "40 fps (25.0 ms)");
    EXPECT_EQ(label->MemoryText, "12.3 Mb") << "written once at start, in decimal megabytes";

    bytes = 99'000'000;
    // Together with the first frame this makes eight frames of 0.25 s, exactly 2.0 s, and the
    // refresh needs strictly more. The ninth frame reaches 2.25 s and triggers it.
    for (int frame = 2; frame <= 8; ++frame) Frame(0.25);
    EXPECT_EQ(label->MemoryText, "12.3 Mb") << "exactly 2 s accumulated is not yet over the rate";
    Frame(0.25);
    EXPECT_EQ(label->MemoryText, "99.0 Mb");
    EXPECT_EQ(label->accumulatedTime, 0.0);
    // After nine updates the smoothed time is 0.25 * (1 - 0.9^9), about 0.153 s, which reads as
    // roughly 6.5 fps. The tolerance leaves room for SmoothFactor being a float.
    EXPECT_NEAR(label->fps, 1.0 / (0.25 * (1.0 - std::pow(0.9, 9))), 1e-2) << "still well above the true 4 fps";
}

TEST_F(DebugLabelsTest, BuildInfoShowsBuildAndRemoteValueAndLeavesVerboseModeAfterItsTimeout) {
    auto* empty = Engine::GameObject::Create("NoRemote")->AddComponent<BuildInfoUI>();
    EXPECT_EQ(empty->text, "") << "no remote-configuration module yet";

    FakeRemoteConfig remote;
    BuildInfoUI::RemoteConfigSource = [&remote] { return &remote; };
    auto* parent = Engine::GameObject::Create("Holder");
    auto* label = Engine::GameObject::Create("Label", parent)->AddComponent<BuildInfoUI>();
    // No frame has run since the component was added, so the text has to be filled during
    // AddComponent.
    EXPECT_EQ(label->text, "dev-42 | hello");
    EXPECT_EQ(remote.keys, std::vector<std::string>{"remoteStringTeste"});
    EXPECT_TRUE(label->VerboseMode);
    // The mode must still be on after 49 frames (4.9 s) and off after 51 (5.1 s); its state at 5.0
    // s, where rounding of the summed 0.1 steps could decide, is not checked.
    for (int i = 0; i < 49; ++i) Frame(0.1);
    EXPECT_TRUE(label->VerboseMode);
    Frame(0.1);
    Frame(0.1);
    EXPECT_FALSE(label->VerboseMode);
    EXPECT_EQ(label->text, "dev-42 | hello") << "the text does not depend on the mode";
}

TEST_F(DebugLabelsTest, LogsViewReportsBeingShownAndHidden) {
    std::vector<bool> states;
    const int token = KVKit::KVDebugUILogs::DebugUILogsStatusEvent.Subscribe(
        [&states](Engine::Object* sender, const KVKit::DebugUIEventArgs& args) {
            EXPECT_NE(sender, nullptr);
            states.push_back(args.IsEnabled());
        });
    auto* object = Engine::GameObject::Create("Logs");
    object->AddComponent<KVKit::KVDebugUILogs>();
    Frame();
    object->SetActive(false);
    object->SetActive(true);
    // The event is static and the handler writes to a local vector, so it must be removed before
    // the test returns; the object is still active here and could report again when it is
    // disabled.
    KVKit::KVDebugUILogs::DebugUILogsStatusEvent.Unsubscribe(token);
    EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
}

TEST_F(DebugLabelsTest, StopWatchLogsOnlyWhenTheBuildAsksForIt) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        WriteConfigs(false, true, false, /*stopwatch=*/enabled);
        // Empties the history so that the second pass does not count records left from the first.
        KVKit::LogManagement::DestroyHistory();
        KVKit::DebugStopWatch watch("load map", KVKit::SourceTypes::Game);
        watch.FinishTimer();
        const auto records = KVKit::LogManagement::Records();
        // This has to be an ASSERT, since the lines below index the first record.
        ASSERT_EQ(records.size(), enabled ? 1u : 0u);
        if (!enabled) continue;
        EXPECT_EQ(records[0].SourceType, KVKit::SourceTypes::Game);
        EXPECT_EQ(records[0].Level, KVKit::LogLevel::Verbose);
        // A match at position 0 makes this a prefix check: the measured digits vary, and the text
        // fits any time under ten seconds.
        EXPECT_EQ(records[0].Message.rfind("timer load map total time: 00:00:0", 0), 0u) << records[0].Message;
    }
}

TEST(DebugStopWatchText, TimeSpansPrintLikeDayHourMinuteSecondTicks) {
    struct Case {
        double seconds;
        const char* text;
    };
    // 3725.0000001 is 1 h 2 min 5 s plus one tick of 100 ns, the last of seven decimals. 90061 is
    // 86400 + 3661, so a day count appears before the hours. A zero fraction is left out, and a
    // minus sign precedes the whole text.
    for (const Case& c : {Case{0, "00:00:00"}, Case{1.5, "00:00:01.5000000"}, Case{3725.0000001, "01:02:05.0000001"},
                          Case{90061, "1.01:01:01"}, Case{-2.25, "-00:00:02.2500000"}})
        EXPECT_EQ(KVKit::DebugStopWatch::TimeSpanText(c.seconds), c.text) << c.seconds;
}

}  // namespace

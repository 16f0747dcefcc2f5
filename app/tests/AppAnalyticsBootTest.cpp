// End to end: the app analytics of the framework's start-up on the real boot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "app/tests/BootHarness.h"
#include "engine/testsupport/TempDir.h"

namespace {

using Quintara::Analytics::AnalyticsRecorder;

struct StartReport {
    int installs = 0, sessions = 0, sessionCounts = 0;
    double installResumed = -1, sessionResumed = -1;
    std::string soundState, creationDate;
};

// Boots once with a recorder on the facade and sums up what the framework reported.
StartReport BootAndRecord(const std::filesystem::path& data) {
    auto recorder = std::make_shared<AnalyticsRecorder>();
    BootHarness::BootOptions options;
    options.before = [recorder] { Quintara::Analytics::KVAnalytics::Instance().SetRecorder(recorder); };
    options.arrived = BootHarness::FirstSceneArrived;
    BootHarness::Boot(data, options,
                      [](Engine::Runtime& runtime, Engine::UiSystem&) { runtime.Step(Engine::Testing::kFrame); });
    StartReport run;
    for (const auto& r : recorder->Records()) {
        auto flag = [&r](const char* key) {
            for (const auto& p : r.parameters)
                if (p.parameterKey == key && p.Number()) return *p.Number();
            return -1.0;
        };
        if (r.kind == AnalyticsRecorder::Kind::Event && r.name == "kv_install") {
            ++run.installs;
            run.installResumed = flag("resumed_app");
        }
        if (r.kind == AnalyticsRecorder::Kind::Event && r.name == "kv_session_start") {
            ++run.sessions;
            run.sessionResumed = flag("resumed_app");
        }
        if (r.kind == AnalyticsRecorder::Kind::IncrementUserProperty && r.name == "cumulative_sessions")
            ++run.sessionCounts;
        if (r.kind == AnalyticsRecorder::Kind::UserProperty && r.name == "sound_state") run.soundState = r.value;
        if (r.kind == AnalyticsRecorder::Kind::UserProperty && r.name == "creation_date") run.creationDate = r.value;
    }
    return run;
}

}  // namespace

// The first start of an installation reports "kv_install" once (not resumed); every start opens
// one session, counted once, whose start reports the sound state; the creation date is stored at
// the first start and reported the same at the next.
TEST(AppAnalyticsBootTest, TheFirstStartIsAnInstallAndEveryStartOpensOneSession) {
    Engine::Testing::TempDir data;
    const StartReport first = BootAndRecord(data.Path());
    const StartReport second = BootAndRecord(data.Path());
    EXPECT_EQ(first.installs, 1);
    EXPECT_EQ(first.installResumed, 0.0);
    EXPECT_EQ(second.installs, 0);
    for (const StartReport* run : {&first, &second}) {
        EXPECT_EQ(run->sessions, 1);
        EXPECT_EQ(run->sessionResumed, 1.0);
        EXPECT_EQ(run->sessionCounts, 1);
        EXPECT_FALSE(run->soundState.empty()) << "the audio analytics heard the session start";
    }
    EXPECT_EQ(first.creationDate.size(), 8u) << first.creationDate;
    EXPECT_EQ(second.creationDate, first.creationDate);
}

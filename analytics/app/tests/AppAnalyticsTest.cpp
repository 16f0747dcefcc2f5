/*
 * Checks the app's analytics from the event calls up to session counting, install detection and
 * the tracker component. Events and user properties go into one recording sink, and time comes
 * from a clock that the tests move by hand, so lengths of absence are exact and nothing waits. The
 * session tests drive a session through pause, focus and resume signals and compare the raised
 * sessions with what reached the sink. Network reachability and the install answer are state
 * outside the test objects, so the tests that use them set them before the call under test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/app/AppAnalytics.h"
#include "analytics/app/AppTracker.h"
#include "analytics/app/Install.h"
#include "analytics/app/Session.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "framework/errors/ArgumentNullException.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"

namespace {

using KVKit::AnalyticsParameter;
using KVKit::InternetStatus;
using Ms = std::chrono::duration<double, std::milli>;

// Holds copies, because the sink receives references that need not outlive the call.
struct Sent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

// Stands in for both the event channel and the user property manager, so one object shows the
// events and the session count that belong together.
class RecordingSink : public KVKit::IAnalytics, public KVKit::IUserPropertyManager {
public:
    void SendEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        events.push_back({name, parameters});
    }
    void SetUserProperty(const std::string&, const std::string&) override {}
    // Adds up the increment instead of counting calls, so a session counted with a step other than
    // 1 would show in the total.
    void IncrementUserProperty(const std::string& name, int increment) override {
        if (name == KVKit::Session::CUMULATIVE_SESSION_USER_PROPERTY) sessions += increment;
    }
    std::vector<Sent> events;
    int sessions = 0;
};

class ManualClock : public KVKit::ITimeService {
public:
    KVKit::DateTime UtcNow() const override { return now; }
    // Moves the clock on by whole and tenths of seconds within one day.
    void Advance(double seconds) {
        // Works in tenths of a second since midnight; one tenth is 1,000,000 ticks, and the added
        // 0.5 rounds the step to the nearest tenth. From 01:00:00 (36000 tenths), 1200 s adds
        // 12000 and gives 48000, which reads back as 01:20:00.
        const long long tenths = static_cast<long long>(seconds * 10 + 0.5) + now.Ticks / 1000000 +
                                 10LL * (now.Second + 60LL * (now.Minute + 60LL * now.Hour));
        now.Ticks = static_cast<int>(tenths % 10) * 1000000;
        now.Second = static_cast<int>(tenths / 10 % 60);
        now.Minute = static_cast<int>(tenths / 600 % 60);
        // Hours are not wrapped and the date stays put, so the advances within a test must add up
        // to less than what is left of the day.
        now.Hour = static_cast<int>(tenths / 36000);
    }
    KVKit::DateTime now{2026, 3, 4, 1, 0, 0, 0, KVKit::DateTimeKind::Utc};
};

TEST(AppAnalyticsTest, EventsCarryTheStatusTheFlagAndTheRoundedLoadingTime) {
    auto sink = std::make_shared<RecordingSink>();
    KVKit::AppAnalytics analytics(sink);
    // A half separates the rounding rules: 1234.5 has to arrive as 1235, which neither truncation
    // nor rounding to the even neighbour would give.
    analytics.LogInstall(InternetStatus::Online, false, Ms(1234.5));
    analytics.LogSessionStart(InternetStatus::Offline, true, Ms(0));
    ASSERT_EQ(sink->events.size(), 2u);
    EXPECT_EQ(sink->events[0].name, "kv_install");
    EXPECT_EQ(sink->events[0].parameters,
              (std::vector<AnalyticsParameter>{
                  {"device_status", "online"}, {"resumed_app", 0.0}, {"load_duration_mili", 1235.0}}));
    EXPECT_EQ(sink->events[1].name, "kv_session_start");
    EXPECT_EQ(sink->events[1].parameters,
              (std::vector<AnalyticsParameter>{
                  {"device_status", "offline"}, {"resumed_app", 1.0}, {"load_duration_mili", 0.0}}));
}

TEST(AppAnalyticsTest, RatingAnswersAreSentByTheirLowerCaseNames) {
    auto sink = std::make_shared<RecordingSink>();
    KVKit::AppAnalytics analytics(sink);
    for (auto value : {KVKit::RatingValue::Rate, KVKit::RatingValue::Later, KVKit::RatingValue::Never})
        analytics.LogRating(value);
    // Stops the test on a wrong count, since the loop below indexes three events.
    ASSERT_EQ(sink->events.size(), 3u);
    const char* names[] = {"rate", "later", "never"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sink->events[i].name, "kv_rating");
        EXPECT_EQ(sink->events[i].parameters, (std::vector<AnalyticsParameter>{{"rating", names[i]}}));
    }
}

TEST(AppAnalyticsTest, MissingCollaboratorsAreRefusedByName) {
    // Takes a callable so that the constructor runs inside the try block. ADD_FAILURE is reached
    // only when construction succeeds, and an exception of another type escapes and fails the
    // test.
    auto expectNull = [](auto make, const std::string& name) {
        try {
            make();
            ADD_FAILURE() << "accepted a missing " << name;
        } catch (const KVKit::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), name);
        }
    };
    auto sink = std::make_shared<RecordingSink>();
    auto clock = std::make_shared<ManualClock>();
    auto app = std::make_shared<KVKit::AppAnalytics>(sink);
    expectNull([] { KVKit::AppAnalytics a(nullptr); }, "analytics");
    // One argument is null in each of these calls, so the reported name can point to that argument
    // alone.
    expectNull([&] { KVKit::Session s(1800, nullptr, sink, app); }, "timeService");
    expectNull([&] { KVKit::Session s(1800, clock, nullptr, app); }, "userPropertyManager");
    expectNull([&] { KVKit::Session s(1800, clock, sink, nullptr); }, "appAnalytics");
}

class SessionTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // Declared after the sink and the clock because its initializer uses both. The same sink also
    // sits behind the AppAnalytics, which is how events and property increments meet in one place.
    KVKit::Session session{1800, clock, sink, std::make_shared<KVKit::AppAnalytics>(sink)};
    int raised = 0;
    void SetUp() override {
        // Subscribes before Initialize, because Initialize already raises the first session and
        // the counter would miss it otherwise.
        session.SessionStart().Subscribe([this] { ++raised; });
        session.Initialize();
    }
};

TEST_F(SessionTest, ReturnsCountAsNewSessionsOnlyAfterMoreThanTheIntervalRoundedUp) {
    EXPECT_EQ(raised, 1) << "the first session starts with the module";
    EXPECT_EQ(sink->sessions, 1);
    EXPECT_EQ(sink->events.at(0).parameters.at(1), AnalyticsParameter("resumed_app", 1.0))
        << "also the first session of a run carries resumed_app 1";
    struct Case {
        double away;
        bool newSession;
    };
    // The cases run in sequence on one session and bracket the 1800 s limit: exactly 1800.0 is
    // still the same session, 1800.2 is a new one.
    const Case cases[] = {{1200.0, false}, {1799.9, false}, {1800.0, false}, {1800.2, true}, {4000.0, true}};
    for (const auto& c : cases) {
        const int before = raised;
        const auto eventsBefore = sink->events.size();
        // Leaving and returning are each signalled twice, by pause and by focus, yet a long
        // absence may raise just one session. Leaving also has to renew a mark kept from the
        // previous case: 1200 s and 1799.9 s counted together would pass the limit.
        session.NotifyAppPause();
        session.NotifyLostFocus();
        clock->Advance(c.away);
        session.NotifyAppResume();
        session.NotifyGotFocus();
        EXPECT_EQ(raised - before, c.newSession ? 1 : 0) << c.away << " s away";
        EXPECT_EQ(sink->events.size() - eventsBefore, c.newSession ? 1u : 0u) << c.away << " s away";
        // The cumulative property must move in step with the raised sessions, including the first
        // one from SetUp.
        EXPECT_EQ(sink->sessions, raised);
    }
}

TEST_F(SessionTest, ReturnWithoutAnEarlierMarkChangesNothingAndTheMarkStaysWhileWithinTheInterval) {
    session.NotifyGotFocus();
    session.NotifyAppResume();
    EXPECT_EQ(raised, 1);
    session.NotifyLostFocus();
    clock->Advance(1000);
    session.NotifyGotFocus();
    EXPECT_TRUE(session.LastMarkedSessionTime()) << "a short absence keeps the mark";
    // 1000 s and 900 s are both below the limit, but their sum of 1900 s since the focus loss is
    // above it, so the second return starts a session and clears the mark.
    clock->Advance(900);
    session.NotifyAppResume();
    EXPECT_EQ(raised, 2) << "the kept mark counts from the focus loss";
    EXPECT_FALSE(session.LastMarkedSessionTime());
}

TEST(SessionOfflineTest, TheSessionEventSaysOfflineWithoutNetwork) {
    auto sink = std::make_shared<RecordingSink>();
    // Reachability is global to the engine, and it has to be set before Initialize, which sends
    // the session event.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    KVKit::Session session(1800, std::make_shared<ManualClock>(), sink, std::make_shared<KVKit::AppAnalytics>(sink));
    session.Initialize();
    // Comes before the assertions because a failed ASSERT_EQ leaves the test at once and would
    // leave the network unreachable for later tests.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].parameters.at(0), AnalyticsParameter("device_status", "offline"));
}

TEST(InstallTest, OnlyTheFirstRunOfAnInstallationIsAnInstallAndARunDecidesOnce) {
    auto prefs = std::make_shared<Quintara::Persistence::Testing::MemoryPlayerPrefs>();
    KVKit::Install::UsePlayerPrefs(prefs);
    EXPECT_TRUE(KVKit::Install::IsInstall());
    EXPECT_EQ(prefs->rows.at("notFirstSession"), "true");
    // The stored flag already says that this is not the first session, so a second true has to
    // come from the answer remembered for the run.
    EXPECT_TRUE(KVKit::Install::IsInstall()) << "the same run keeps its answer";

    KVKit::Install::ResetForTesting();  // the next run
    // Hands over the same store again, so the flag written by the first run decides the second.
    KVKit::Install::UsePlayerPrefs(prefs);
    EXPECT_FALSE(KVKit::Install::IsInstall());
}

TEST(AppTrackerTest, RemovesItselfWhenItsSceneStarts) {
    Engine::Runtime runtime;
    auto* object = Engine::GameObject::Create("Bootstrap");
    object->AddComponent<KVKit::App::AppTracker>();
    runtime.Step(1.0 / 60.0);
    runtime.Step(1.0 / 60.0);
    // Looks the component up by type instead of keeping the pointer from AddComponent, which must
    // not be used once the component is gone. The object itself outlives its component and is
    // destroyed separately.
    EXPECT_EQ(object->GetComponent<KVKit::App::AppTracker>(), nullptr);
    Engine::Destroy(object);
}

}  // namespace

/*
 * Checks the analytics facade, its parameters and its events. Most cases go through the shared
 * facade instance with a recorder attached and then read back what was recorded; the registry and
 * attribution cases instead look at the calls received by fake systems or by a recording SDK.
 * Since the instance outlives a single case, code that needs a clean one destroys it first and
 * fetches it again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "analytics/KVAnalyticsEvent.h"
#include "framework/analytics/AnalyticsParameter.h"
#include "framework/errors/ArgumentException.h"
#include "platform/testsupport/RecordingAnalyticsSdks.h"

namespace Quintara::Analytics {
namespace {

using KVKit::AnalyticsParameter;
using KVKit::ParameterType;

class KVAnalyticsTest : public testing::Test {
protected:
    void SetUp() override {
        recorder = std::make_shared<AnalyticsRecorder>();
        // Each case gets a new recorder, so its record indices start at 0 even though the facade
        // instance is shared.
        KVAnalytics::Instance().SetRecorder(recorder);
    }
    std::shared_ptr<AnalyticsRecorder> recorder;
};

TEST(AnalyticsParameterTest, TypesAndValues) {
    struct Case {
        const char* name;
        AnalyticsParameter parameter;
        ParameterType type;
        std::variant<std::string, double> value;
    };
    const char* missing = nullptr;
    // A null text and an empty optional both become the text "null", not an empty text. Counters
    // and flags are kept as doubles: 42 as 42.0, true as 1.0 and false as 0.0.
    const std::vector<Case> cases{
        {"text", {"k", "level_1"}, ParameterType::STRING, std::string("level_1")},
        {"missing text", {"k", missing}, ParameterType::STRING, std::string("null")},
        {"missing optional", {"k", std::optional<std::string>()}, ParameterType::STRING, std::string("null")},
        {"double", {"k", 2.5}, ParameterType::DOUBLE, 2.5},
        {"integer counter", {"k", 42}, ParameterType::DOUBLE, 42.0},
        {"flag true", {"k", true}, ParameterType::DOUBLE, 1.0},
        {"flag false", {"k", false}, ParameterType::DOUBLE, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.parameter.parameterKey, "k") << c.name;
        EXPECT_EQ(c.parameter.parameterType, c.type) << c.name;
        EXPECT_EQ(c.parameter.parameterValue, c.value) << c.name;
    }
}

TEST_F(KVAnalyticsTest, InstanceIsSharedUntilDestroyed) {
    auto* first = &KVAnalytics::Instance();
    EXPECT_EQ(&KVAnalytics::Instance(), first);
    EXPECT_EQ(first->Name(), "KVAnalytics");
    // Holding the old instance keeps its memory in use, so the new one cannot land on the same
    // address and make the comparison below fail by chance.
    auto held = KVAnalytics::SharedInstance();
    KVAnalytics::DestroyInstance();
    auto fresh = KVAnalytics::SharedInstance();
    EXPECT_NE(fresh, held);
    EXPECT_EQ(fresh->Name(), "KVAnalytics");
}

TEST_F(KVAnalyticsTest, AcceptsEverythingDeliversNothingAndRecordsIt) {
    auto& analytics = KVAnalytics::Instance();
    analytics.SendEvent("game_level_started", {{"level_id", "a"}, {"attempt", 2}});
    analytics.SendEvent("pack_finished", {}, {"Amplitude"});
    analytics.SetUserProperty("game_level", "1|p|3|1");
    analytics.SetUserProperty("game_language", "en", {"Amplitude", "Swrve"});
    analytics.IncrementUserProperty("cumulative_sessions", 1);
    analytics.SetScreen("MapClassic");
    analytics.LogPurchase("pack_01", 1.99f, "EUR");
    analytics.SetDefaultPlatforms({"Amplitude"});
    analytics.SendEvent("", {});  // empty names are accepted as well

    // Asking for "Amplitude" as a default had no effect: no system of that name was added.
    EXPECT_TRUE(analytics.DefaultPlatforms().empty());
    EXPECT_TRUE(analytics.AnalyticsSystems().empty());

    using Kind = AnalyticsRecorder::Kind;
    const auto& records = recorder->Records();
    // Nine calls but eight records, since SetDefaultPlatforms leaves none. The purchase is
    // therefore record 6 and the event with the empty name record 7.
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[0].kind, Kind::Event);
    // The attempt was given as the integer 2 and compares equal to 2.0, because numbers are stored
    // as doubles.
    EXPECT_EQ(records[0].parameters.at(1), AnalyticsParameter("attempt", 2.0));
    EXPECT_EQ(records[1].platforms, std::vector<std::string>{"Amplitude"});
    EXPECT_EQ(records[2].value, "1|p|3|1");
    EXPECT_EQ(records[3].platforms.size(), 2u);
    EXPECT_EQ(records[4].kind, Kind::IncrementUserProperty);
    EXPECT_EQ(records[4].amount, 1);
    EXPECT_EQ(records[5].kind, Kind::Screen);
    EXPECT_EQ(records[6].value, "EUR");
    // The price went in as a float, and 1.99f is not the same number as the double 1.99, so the
    // comparison is made in float.
    EXPECT_FLOAT_EQ(static_cast<float>(records[6].amount), 1.99f);
    EXPECT_EQ(recorder->OfKind(Kind::Event).size(), 3u);

    // Without a recorder the facade still accepts events; the old recorder keeps its eight records
    // and gains none.
    analytics.SetRecorder(nullptr);
    EXPECT_NO_THROW(analytics.SendEvent("unrecorded", {}));
    EXPECT_EQ(recorder->Records().size(), 8u);
}

TEST_F(KVAnalyticsTest, EventLogText) {
    // With no parameters the text closes right after the colon. Otherwise each parameter gets its
    // own line, indented by four spaces, with a comma after all but the last.
    EXPECT_EQ(KVAnalytics::CreateEventLogString("empty", {}), "[empty:]");
    EXPECT_EQ(KVAnalytics::CreateEventLogString("e", {{"id", "x"}, {"n", 1.5}}), "[e:\n    id: x,\n    n: 1.5]");
}

TEST_F(KVAnalyticsTest, UniqueStringIsDeviceDateAndTenRandomCharacters) {
    KVAnalytics::SetDeviceIdentifierProvider([] { return std::string("device-7"); });
    // The date follows the device name directly, with no separator, and the ten letters or digits
    // follow the seconds in the same way.
    const std::regex shape(R"(device-7\d{2}/\d{2}/\d{4} \d{2}:\d{2}:\d{2}[a-zA-Z0-9]{10})");
    auto first = KVAnalytics::GenerateUniqueString();
    EXPECT_TRUE(std::regex_match(first, shape)) << first;
    // Both calls can fall within the same second, so the random characters have to make the
    // difference.
    EXPECT_NE(KVAnalytics::GenerateUniqueString(), first);
}

// Writes its calls, prefixed with its name, into a list shared by several systems, so the order
// across them becomes visible.
struct FakeSystem : IAnalyticsSystem {
    explicit FakeSystem(std::vector<std::string>* callLog, std::string systemName)
        : calls(callLog), name(std::move(systemName)) {}
    void Initialize() override { calls->push_back(name + ".Initialize"); }
    void SetUserId(const std::string& id) override { calls->push_back(name + ".SetUserId " + id); }
    std::vector<std::string>* calls;
    std::string name;
};

TEST_F(KVAnalyticsTest, SystemsRegistryRefusesDuplicatesAndForwardsUserIdInOrder) {
    auto& analytics = KVAnalytics::Instance();
    std::vector<std::string> calls;
    analytics.AddSystem("B", std::make_shared<FakeSystem>(&calls, "B"), true);
    analytics.AddSystem("A", std::make_shared<FakeSystem>(&calls, "A"), false);
    // The refused system is named "B2" to tell it apart: no "B2.Initialize" appears in the calls
    // below, so it was turned away before being started.
    EXPECT_THROW(analytics.AddSystem("B", std::make_shared<FakeSystem>(&calls, "B2"), true), KVKit::ArgumentException);
    analytics.SetUserId("u1");
    // Adding a system initializes it at once, and the user id goes out in the order of adding, B
    // before A, not by name. Only B was added with true, so it alone is a default platform.
    EXPECT_EQ(calls, (std::vector<std::string>{"B.Initialize", "A.Initialize", "B.SetUserId u1", "A.SetUserId u1"}));
    EXPECT_EQ(analytics.DefaultPlatforms(), std::vector<std::string>{"B"});

    analytics.Initialize();
    // Initialize replaces the earlier default, B, rather than extending it. The systems B and A
    // stay, and AppsFlyer joins them at index 2.
    EXPECT_EQ(analytics.DefaultPlatforms(), (std::vector<std::string>{"Facebook", "Firebase"}));
    ASSERT_EQ(analytics.AnalyticsSystems().size(), 3u);
    EXPECT_EQ(analytics.AnalyticsSystems()[2].first, "AppsFlyer");
}

// The attribution sender's key and secret in the environment for one case.
struct AttributionKeys {
    // With false the variables are removed, so a key already present in the environment cannot
    // start the sender.
    explicit AttributionKeys(bool set) {
        for (const char* name : {KVAnalyticsSingular::API_KEY, KVAnalyticsSingular::API_SECRET})
            if (set)
                setenv(name, "probe", 1);
            else
                unsetenv(name);
    }
    // Clears both variables at the end of each round, so the next round does not inherit them.
    ~AttributionKeys() {
        unsetenv(KVAnalyticsSingular::API_KEY);
        unsetenv(KVAnalyticsSingular::API_SECRET);
    }
};

// Each case starts from a new facade and compares three things: whether sending throws, the SDK's
// calls, and the parameters that arrived. Numbers arrive as texts, so 12 is expected as "12".
TEST_F(KVAnalyticsTest, AttributionSlotTakesTheUserIdAndRefusesARepeatedKey) {
    using Sent = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        bool initialize;  // the facade's Initialize runs
        bool keys;        // the sender's key and secret are set
        std::vector<AnalyticsParameter> parameters;
        bool refused;                    // SendSingularEvent throws
        std::vector<std::string> calls;  // what the attribution SDK was asked
        std::vector<Sent> events;
    };
    // The repeated key is "stars", given first as 1 and later as 2 with another parameter between
    // them, so the check cannot look at neighbours alone. The sender has started by then, which is
    // why the start and user calls remain while the event is missing.
    const std::vector<Case> cases{
        {"before initialisation nothing reaches the sender", false, true, {{"stars", 3}}, false, {}, {}},
        {"initialised: started, the user id, then the event",
         true,
         true,
         {{"pack_name", "Easy"}, {"stars", 12}},
         false,
         {"start probe probe", "user u1", "event pack_finished"},
         {{{"pack_name", "Easy"}, {"stars", "12"}}}},
        {"a repeated key is refused and nothing is sent",
         true,
         true,
         {{"stars", 1}, {"pack_name", "Easy"}, {"stars", 2}},
         true,
         {"start probe probe", "user u1"},
         {}},
        {"without its keys the sender stays off", true, false, {{"stars", 3}}, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KVAnalytics::DestroyInstance();
        // The keys have to be in the environment before Initialize, which starts the sender with
        // them.
        AttributionKeys keys(c.keys);
        auto sdk = std::make_shared<Platform::Testing::RecordingAttributionSdk>();
        auto& analytics = KVAnalytics::Instance();
        if (c.initialize) analytics.Initialize(sdk);
        // The sender exists after Initialize even when its keys are missing; it then stays silent
        // instead of being absent.
        EXPECT_EQ(analytics.Singular() != nullptr, c.initialize);
        // Called in all cases, including the one without a sender, where it must simply do nothing
        // there.
        analytics.SetUserId("u1");
        if (c.refused)
            EXPECT_THROW(analytics.SendSingularEvent("pack_finished", c.parameters), KVKit::ArgumentException);
        else
            EXPECT_NO_THROW(analytics.SendSingularEvent("pack_finished", c.parameters));
        EXPECT_EQ(sdk->calls, c.calls);
        std::vector<Sent> events;
        for (const auto& event : sdk->events) events.push_back(event.parameters);
        EXPECT_EQ(events, c.events);
    }
    // Drops the last round's instance with its sender, so a later case does not find them.
    KVAnalytics::DestroyInstance();
}

// Supplies just the event name; parameters, text form and submission come from the base class.
struct CloudSaveProbeEvent : KVAnalyticsEvent {
    CloudSaveProbeEvent() : KVAnalyticsEvent(2) {}
    std::string EventName() const override { return "cloud_probe"; }
};

TEST_F(KVAnalyticsTest, FrameworkEventsSubmitToTheFacade) {
    CloudSaveProbeEvent event;
    event.AddParameter("result", std::string("ok"));
    // An empty optional is kept as a parameter with the text "null" rather than left out.
    event.AddParameter("reason", std::nullopt);
    EXPECT_EQ(event.ToString(), "[cloud_probe:\n    result: ok,\n    reason: null]");
    event.Submit();
    // Submit takes no target: it reaches the shared facade, whose recorder was set in SetUp. The
    // record must carry the same parameters, in the same order, as the event itself.
    ASSERT_EQ(recorder->Records().size(), 1u);
    EXPECT_EQ(recorder->Records()[0].name, "cloud_probe");
    EXPECT_EQ(recorder->Records()[0].parameters, event.EventParameters());
}

}  // namespace
}  // namespace Quintara::Analytics

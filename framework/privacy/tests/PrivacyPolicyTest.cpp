/*
 * Runs the privacy module against in-memory fakes of its store, analytics sink, link opener and
 * consent solver, then checks what it saves, sends, opens and logs. The real
 * PrivacyPolicyAnalytics sits between the module and the sink, so event names and parameters are
 * tested along with it. Policies made within one test share the fixture's store, which is how a
 * later start is played: a second policy reads what the first one saved. Running frames moves the
 * time limit forward.
 */
#include "framework/privacy/PrivacyPolicy.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/errors/ArgumentException.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/privacy/PrivacyPolicyAnalytics.h"
#include "framework/testsupport/FrameFixture.h"

namespace {

using KVKit::PrivacyPolicy;
using KVKit::UserConsentState;

struct MemoryStore : KVKit::IKVJsonStore {
    std::map<std::string, std::string> rows;
    void SaveJson(const std::string& key, const std::string& json) override { rows[key] = json; }
    // An absent key gives nullopt, the case of a player who has never answered.
    std::optional<std::string> LoadJson(const std::string& key) override {
        auto found = rows.find(key);
        if (found == rows.end()) return std::nullopt;
        return found->second;
    }
};

struct Event {
    std::string name;
    std::vector<KVKit::AnalyticsParameter> parameters;
};

// Keeps the events in the order they were sent, so a test can check them by index.
struct RecordingSink : KVKit::IAnalytics {
    std::vector<Event> events;
    void SendEvent(const std::string& name, const std::vector<KVKit::AnalyticsParameter>& parameters) override {
        events.push_back({name, parameters});
    }
};

// Accepts every link it is given. A link that fails to format never gets here and so leaves no
// row.
struct RecordingOpener : KVKit::IWebRequests {
    std::vector<std::string> opened;
    bool OpenURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

struct Links : KVKit::IPrivacyPolicyCustomUrl {
    std::string privacy, terms;
    std::string CHILDREN_PRIVACY_POLICY_URL() const override { return "unused"; }
    std::string PRIVACY_POLICY_URL() const override { return privacy; }
    std::string TERMS_OF_SERVICE_URL() const override { return terms; }
};

// Hands out a promise that the test settles later. This relies on copies of a promise sharing one
// state, so that answer.Resolve() reaches the continuations Initialize attached to the returned
// copy.
struct Solver : KVKit::IUserConsentSolver {
    KVKit::Promise<void> answer;
    int asked = 0;
    KVKit::Promise<void> SolveConsent() override {
        ++asked;
        return answer;
    }
};

class PrivacyPolicyTest : public FrameFixture {
protected:
    // Each call builds a fresh module on the same store, sink and opener; only the solver and the
    // links vary.
    std::unique_ptr<PrivacyPolicy> Make(std::shared_ptr<KVKit::IUserConsentSolver> solver = nullptr,
                                        std::shared_ptr<KVKit::IPrivacyPolicyCustomUrl> links = nullptr) {
        return std::make_unique<PrivacyPolicy>(solver, store, std::make_shared<KVKit::PrivacyPolicyAnalytics>(sink),
                                               opener, links);
    }

    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
};

TEST_F(PrivacyPolicyTest, MissingCollaboratorsAreRejectedByName) {
    auto analytics = std::make_shared<KVKit::PrivacyPolicyAnalytics>(sink);
    // Gives the parameter name carried by the exception that make throws. The fallback is spelled
    // as a std::string because all returns of the lambda must deduce the same type.
    auto nameOf = [](auto make) {
        try {
            make();
        } catch (const KVKit::ArgumentNullException& e) {
            return e.ParamName();
        }
        return std::string("nothing thrown");
    };
    // Each of the first three lines leaves out one required collaborator. The solver and the links
    // are null as well, yet they are not what gets named, since both are optional.
    EXPECT_EQ(nameOf([&] { PrivacyPolicy(nullptr, nullptr, analytics, opener, nullptr); }), "serializer");
    EXPECT_EQ(nameOf([&] { PrivacyPolicy(nullptr, store, nullptr, opener, nullptr); }), "analytics");
    EXPECT_EQ(nameOf([&] { PrivacyPolicy(nullptr, store, analytics, nullptr, nullptr); }), "webUtils");
    EXPECT_EQ(nameOf([&] { KVKit::PrivacyPolicyAnalytics(nullptr); }), "analytics");
}

// What is stored decides the state at start; without a solver the module is ready at once.
TEST_F(PrivacyPolicyTest, TheStoredAnswerIsReadAtStart) {
    struct Case {
        std::optional<std::string> stored;
        UserConsentState state;
    };
    // "7" is a number outside the enumeration and "\"x\"" is no number at all; both read as not
    // answered instead of stopping the start.
    for (const auto& c : std::vector<Case>{{std::nullopt, UserConsentState::NotAnswered},
                                           {"null", UserConsentState::NotAnswered},
                                           {"1", UserConsentState::Declined},
                                           {"2", UserConsentState::Accepted},
                                           {"7", UserConsentState::NotAnswered},
                                           {"\"x\"", UserConsentState::NotAnswered}}) {
        // Removes the row of the previous case, so the absent case really finds nothing.
        store->rows.clear();
        if (c.stored) store->rows[PrivacyPolicy::CONSENT_STATE_KEY] = *c.stored;
        auto policy = Make();
        policy->Initialize();
        EXPECT_TRUE(policy->Initialized()) << c.stored.value_or("absent");
        EXPECT_EQ(policy->ConsentState(), c.state) << c.stored.value_or("absent");
        EXPECT_EQ(policy->HasConsented(), c.state == UserConsentState::Accepted);
    }
}

// Answers are stored as the enumeration's number and reported with the previous answer once there
// was one; the same answer again is recorded and reported again.
TEST_F(PrivacyPolicyTest, AnswersAreStoredAndReported) {
    auto policy = Make();
    policy->Initialize();
    policy->SetConsent(true);
    EXPECT_EQ(store->rows[PrivacyPolicy::CONSENT_STATE_KEY], "2");
    EXPECT_TRUE(policy->HasConsented());
    policy->SetConsent(false);
    EXPECT_EQ(store->rows[PrivacyPolicy::CONSENT_STATE_KEY], "1");
    EXPECT_FALSE(policy->HasConsented());
    policy->SetConsent(false);

    // ASSERT ends the test on a wrong count, since the lines below index into the events.
    ASSERT_EQ(sink->events.size(), 3u);
    for (const auto& e : sink->events) EXPECT_EQ(e.name, "kv_privacy_consent_changed");
    using P = std::vector<KVKit::AnalyticsParameter>;
    // The answers were Accepted, Declined, Declined. The first event has no previous answer, the
    // second reports 0 after 1 and the third 0 after 0.
    EXPECT_EQ(sink->events[0].parameters, (P{{"new_status", 1}}));
    EXPECT_EQ(sink->events[1].parameters, (P{{"new_status", 0}, {"previous_status", 1}}));
    EXPECT_EQ(sink->events[2].parameters, (P{{"new_status", 0}, {"previous_status", 0}}));
    EXPECT_TRUE(Logged(KVKit::LogLevel::Info, "Consent changed. Previous: Accepted New: Declined"));

    // A later start reads it back.
    auto again = Make();
    // Finds the "1" written by the last SetConsent, as both policies use one store.
    again->Initialize();
    EXPECT_EQ(again->ConsentState(), UserConsentState::Declined);
}

TEST_F(PrivacyPolicyTest, AnUnansweredStateCannotBeReported) {
    KVKit::PrivacyPolicyAnalytics analytics(sink);
    EXPECT_THROW(analytics.LogPrivacyConsentChanged(UserConsentState::Accepted, UserConsentState::NotAnswered),
                 KVKit::ArgumentException);
    // The state is checked before the event is built, so the sink stays empty.
    EXPECT_TRUE(sink->events.empty());
}

// The default pages, or the custom links with the package identifier and the language name filled
// in; each opening is reported. A custom link that is no valid format opens nothing.
TEST_F(PrivacyPolicyTest, ThePagesOpenWithTheSystemsHandler) {
    auto policy = Make();
    policy->OpenPrivacyPolicy();
    policy->OpenTermsOfService();
    // The default links hold no placeholders, so formatting leaves them unchanged.
    EXPECT_EQ(opener->opened, (std::vector<std::string>{PrivacyPolicy::DEFAULT_PRIVACY_POLICY_URL,
                                                        PrivacyPolicy::DEFAULT_TERMS_OF_SERVICE_URL}));
    ASSERT_EQ(sink->events.size(), 2u);
    EXPECT_EQ(sink->events[0].name, "kv_opened_pp");
    EXPECT_EQ(sink->events[1].name, "kv_opened_tos");

    // The system language follows the locale here, so de_DE makes the language name German. The
    // variable is removed again below so that it does not reach later tests.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    auto links = std::make_shared<Links>();
    links->privacy = "https://example.org/pp?app={0}&lang={1}";
    // OpenPage passes two arguments, {0} and {1}, so {2} has no value and the formatting fails.
    links->terms = "https://example.org/tos/{2}";
    // Drops the two default pages opened above, leaving only what the custom links open.
    opener->opened.clear();
    auto custom = Make(nullptr, links);
    custom->OpenPrivacyPolicy();
    custom->OpenTermsOfService();
    unsetenv("LC_ALL");
    // One link only: the privacy page with both placeholders filled in. The terms link was stopped
    // before it reached the opener.
    EXPECT_EQ(opener->opened,
              (std::vector<std::string>{"https://example.org/pp?app=com.kvstudio.quintara&lang=German"}));
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "cannot be formatted"));
}

// With a solver and no stored answer the start waits for the solver; a failing solver is logged
// and the start goes on; one that never answers is given up on after the time limit.
TEST_F(PrivacyPolicyTest, TheStartWaitsForTheSolverWithinItsTimeLimit) {
    auto answering = std::make_shared<Solver>();
    auto policy = Make(answering);
    policy->Initialize();
    EXPECT_EQ(answering->asked, 1);
    // The solver's promise is still pending and the time limit has not passed.
    EXPECT_FALSE(policy->Initialized());
    // Records the answer, as a real solver would, but does not finish the start; settling the
    // promise on the next line does.
    policy->SetConsent(true);
    answering->answer.Resolve();
    EXPECT_TRUE(policy->Initialized());

    // An answer stored before: the solver is not asked.
    auto notAsked = std::make_shared<Solver>();
    // The first policy saved Accepted in the shared store, so this one starts with an answer and
    // is ready at once.
    auto later = Make(notAsked);
    later->Initialize();
    EXPECT_EQ(notAsked->asked, 0);
    EXPECT_TRUE(later->Initialized());

    // Without this the saved answer would keep the next solvers from being asked.
    store->rows.clear();
    auto failing = std::make_shared<Solver>();
    auto afterFailure = Make(failing);
    afterFailure->Initialize();
    failing->answer.Reject(std::runtime_error("no consent screen"));
    // A rejected promise also ends the wait, and the state stays unanswered because nothing called
    // SetConsent.
    EXPECT_TRUE(afterFailure->Initialized());
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "no consent screen"));
    EXPECT_EQ(afterFailure->ConsentState(), UserConsentState::NotAnswered);

    auto silent = std::make_shared<Solver>();
    auto waiting = Make(silent);
    waiting->Initialize();
    // 60 frames of 0.25 s stay below the limit of 20 s; the 30 after them pass it, and the timer
    // raises the flag with a warning.
    Frames(60, 0.25);  // 15 s
    EXPECT_FALSE(waiting->Initialized());
    Frames(30, 0.25);  // 22.5 s
    EXPECT_TRUE(waiting->Initialized());
    EXPECT_TRUE(Logged(KVKit::LogLevel::Warning, "No answer to the consent question in time"));
    // A late answer changes nothing more; a restart of the module waits again.
    silent->answer.Resolve();
    EXPECT_TRUE(waiting->Initialized());
    // Lowers the flag that the timer and the late answer had both set.
    waiting->Shutdown();
    EXPECT_FALSE(waiting->Initialized());
}

}  // namespace

/*
 * Drives InfoSetter with services that write their calls into a list, then compares that list and
 * the latest log record with what is expected. The user id and the social login are plain fields
 * that the services read when called, so a test changes the situation by assigning them. The
 * logout service does not answer by itself: it stores the callback it was given, and the test
 * decides when the logout finishes and what has changed by then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/app/InfoSetter.h"
#include "framework/testsupport/LogFixture.h"

using namespace KVKit;

namespace {

// Wires every service to a journal of calls; the game user id and the social login are settable.
class InfoSetterTest : public LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        InfoSetter::SetServices(Wired());
    }
    void TearDown() override {
        // The installed lambdas hold a pointer to this fixture, so they are replaced before the
        // fixture is destroyed; a later call through them would reach a dead object.
        InfoSetter::SetServices({});
        LogFixture::TearDown();
    }

    InfoSetter::Services Wired() {
        InfoSetter::Services s;
        s.GameUserId = [this] { return userId; };
        s.IsLoggedIntoSocial = [this] { return social; };
        s.LogoutBackendUser = [this](std::function<void()> finished) {
            calls.push_back("logout");
            // Stored and not run, so that the moment between asking for the logout and its answer
            // can be tested.
            pendingLogout = std::move(finished);
        };
        s.RetryableLogin = [this] { calls.push_back("retry"); };
        s.AddTry = [this] { calls.push_back("addTry"); };
        s.ResetTries = [this] { calls.push_back("resetTries"); };
        s.SetUserProperty = [this](const std::string& n, const std::string& v) {
            calls.push_back("property " + n + "=" + v);
        };
        s.SetAnalyticsUserId = [this](const std::string& id) { calls.push_back("analytics " + id); };
        s.SetCrashReportUserId = [this](const std::string& id) { calls.push_back("crash " + id); };
        s.SetMarketingUserId = [this](const std::string& id) { calls.push_back("marketing " + id); };
        s.SetCrashReportCustomKey = [this](const std::string& k, const std::string& v) {
            calls.push_back("key " + k + "=" + v);
        };
        return s;
    }

    std::string userId;
    bool social = false;
    std::vector<std::string> calls;
    std::function<void()> pendingLogout;
};

TEST_F(InfoSetterTest, HandsAKnownIdToEverySinkAndCountsMissingOnes) {
    struct Case {
        std::string userId;
        bool social;
        bool result;
        std::string message;
        std::vector<std::string> calls;
    };
    // An empty id counts a try and reaches no sink. A known id goes to the four sinks in this
    // order, and the tries are reset after them. The social login does not affect the result; it
    // shows in the LoggedInFB key, which is written last in both situations.
    const std::vector<Case> cases = {
        {"", false, false, InfoSetter::NO_USER_ID_MESSAGE, {"addTry", "key LoggedInFB=False"}},
        {"", true, false, InfoSetter::NO_USER_ID_MESSAGE, {"addTry", "key LoggedInFB=True"}},
        {"u-42",
         false,
         true,
         InfoSetter::USER_ID_MESSAGE,
         {"property user_id=u-42", "analytics u-42", "crash u-42", "marketing u-42", "resetTries",
          "key LoggedInFB=False"}},
        {"u-42",
         true,
         true,
         InfoSetter::USER_ID_MESSAGE,
         {"property user_id=u-42", "analytics u-42", "crash u-42", "marketing u-42", "resetTries",
          "key LoggedInFB=True"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userId + (c.social ? " social" : ""));
        userId = c.userId;
        social = c.social;
        // The journal starts empty for each case, since the whole list is compared, order
        // included.
        calls.clear();
        EXPECT_EQ(InfoSetter::TryUpdate(), c.result);
        EXPECT_EQ(calls, c.calls);
        auto record = LastRecord();
        EXPECT_EQ(record.Message, c.message);
        EXPECT_EQ(record.SourceType, SourceTypes::Undefined);
        // The id itself never reaches the log.
        for (const auto& r : LogManagement::Records()) EXPECT_EQ(r.Message.find("u-42"), std::string::npos);
    }
}

TEST_F(InfoSetterTest, WithoutServicesNothingIsKnownAndNothingBreaks) {
    // With every service empty, a missing GameUserId counts as an empty id, and the calls to the
    // other services are left out.
    InfoSetter::SetServices({});
    EXPECT_FALSE(InfoSetter::TryUpdate());
    EXPECT_EQ(LastRecord().Message, InfoSetter::NO_USER_ID_MESSAGE);
    // Without a logout service the login is not rescheduled; a warning says so.
    InfoSetter::UpdateOrRescheduleLogin();
    EXPECT_EQ(LastRecord().Message, InfoSetter::NO_LOGOUT_MESSAGE);
    EXPECT_EQ(LastRecord().Level, LogLevel::Warning);
    EXPECT_TRUE(calls.empty());
}

TEST_F(InfoSetterTest, MissingIdLogsTheBackendUserOutThenRetriesTheLogin) {
    // A known id makes the update succeed, so no logout is asked for.
    userId = "u-1";
    InfoSetter::UpdateOrRescheduleLogin();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "logout"), 0);

    userId.clear();
    calls.clear();
    InfoSetter::UpdateOrRescheduleLogin();
    // The try is counted and the key written before the logout is asked for. "retry" is not in the
    // list yet: it waits for the logout's callback.
    ASSERT_EQ(calls, (std::vector<std::string>{"addTry", "key LoggedInFB=False", "logout"}));
    ASSERT_TRUE(pendingLogout);
    pendingLogout();  // the logout answered, whatever its outcome
    EXPECT_EQ(calls.back(), "retry");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "retry"), 1);
}

TEST_F(InfoSetterTest, LogoutAnsweringAfterTheServicesWentAwayStartsNothing) {
    // The id is empty from the start, so this call goes straight to the logout.
    InfoSetter::UpdateOrRescheduleLogin();
    ASSERT_TRUE(pendingLogout);
    // The callback outlives the services it was made under. The old RetryableLogin would have
    // written "retry"; its absence shows that the callback goes by the services in force when it
    // runs.
    auto finished = std::move(pendingLogout);
    InfoSetter::SetServices({});
    finished();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "retry"), 0);
}

}  // namespace

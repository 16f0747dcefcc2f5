/*
 * Runs the social module made by KVSocialFactory against a scripted SDK, an analytics recorder and
 * a loopback server that answers the connectivity probe. A test sets the SDK's answers through its
 * fields, calls the module, then reads the outcome from the callback, from the calls the SDK
 * recorded and from the recorded analytics. Some answers come inside the call, while others need
 * frames to run first, which is why several tests pump frames before they look. The probe address
 * travels through an environment variable, so it has to be set before a test first asks about
 * connectivity.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "accounts/kvlogin/KVLoginUser.h"
#include "accounts/social/KVSocial.h"
#include "accounts/social/SocialAnalytics.h"
#include "accounts/testsupport/AccountsFixture.h"
#include "accounts/testsupport/FakeSocialSdk.h"
#include "engine/testsupport/LoopbackServer.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/net/WebRequests.h"

namespace Quintara::Accounts {
namespace {

using Platform::Social::SocialGraphResult;
using Testing::FakeSocialSdk;
using RequestType = KVSocialRequest::RequestType;

struct Sent {
    std::string name;
    std::vector<KVKit::AnalyticsParameter> parameters;
    std::string Param(const std::string& key) const {
        for (const auto& p : parameters)
            if (p.parameterKey == key) return p.Text() ? *p.Text() : std::to_string(*p.Number());
        return "<none>";
    }
};

// One object implements both interfaces, so the same pointer can serve as the event sink and as
// the property manager. Entries are kept in order of arrival, hence back() is the latest one.
class RecordingAnalytics : public KVKit::IAnalytics, public KVKit::IUserPropertyManager {
public:
    void SendEvent(const std::string& eventName, const std::vector<KVKit::AnalyticsParameter>& parameters) override {
        events.push_back({eventName, parameters});
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        properties.emplace_back(name, value);
    }
    // Increments are dropped, so a test cannot observe them here.
    void IncrementUserProperty(const std::string&, int) override {}
    std::vector<Sent> events;
    std::vector<std::pair<std::string, std::string>> properties;
};

class KVSocialTest : public Testing::AccountsFixture {
protected:
    void SetUp() override {
        // The base goes first because it sets the build configuration that the login test's
        // permissions come from, and the frame loop and logs the other tests use.
        AccountsFixture::SetUp();
        social = KVSocialFactory::Create(std::make_shared<SocialAnalytics>(analytics), sdk, analytics);
        probe.Get("/probe", [](const auto&, auto& answer) { answer.status = 204; });
        // The last argument, 1, overwrites a value already in the environment. The variable
        // belongs to the whole process, so TearDown removes it again.
        setenv(SocialConnectivity::PROBE_URL_SETTING, probe.Url("/probe").c_str(), 1);
    }
    void TearDown() override {
        unsetenv(SocialConnectivity::PROBE_URL_SETTING);
        // WebRequests holds its client for the whole process; clearing it here keeps this test's
        // client out of the next test.
        KVKit::WebRequests::SetHttpClient(nullptr);
        AccountsFixture::TearDown();
    }
    void LogIn(const std::string& id = "fb-42") {
        // Both fields are needed, as the fake hands out currentToken only while loggedIn is true.
        // This skips the login dialog, so the SDK's login count does not change.
        sdk->loggedIn = true;
        sdk->currentToken = FakeSocialSdk::TokenFor(id);
    }
    static KVKit::DateTime Time(const char* text) {
        KVKit::DateTime t;
        EXPECT_TRUE(KVSocial::ParseGraphTime(text, t)) << text;
        return t;
    }

    // Members are destroyed in reverse order: the fixture lets go of the module first, and the
    // probe server is the last to go.
    Engine::Testing::LoopbackServer probe;
    std::shared_ptr<FakeSocialSdk> sdk = std::make_shared<FakeSocialSdk>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<KVSocial> social;
};

TEST_F(KVSocialTest, TheModuleNeedsItsAnalyticsAndItsSdk) {
    // Just one argument is null in each of the two factory calls, so each exception can be traced
    // to that argument.
    EXPECT_THROW(KVSocialFactory::Create(nullptr, sdk), KVKit::ArgumentNullException);
    EXPECT_THROW(KVSocialFactory::Create(std::make_shared<SocialAnalytics>(analytics), nullptr),
                 KVKit::ArgumentNullException);
    EXPECT_THROW(SocialAnalytics(nullptr), KVKit::ArgumentNullException);
}

// One module instance goes through all four rows, so each row first puts the SDK back into a known
// state. When the login succeeds but the user fetch fails, the caller gets a failure with an empty
// message, and only the log tells why.
TEST_F(KVSocialTest, ALoginAnswersWithTheUserAndItsTokenOrWithWhatWentWrong) {
    struct Case {
        const char* name;
        bool initialized;
        const char* loginError;
        bool userFetchFails;
        bool expectUser;
        const char* expectMessage;
    };
    const Case cases[] = {
        {"a login", true, "", false, true, ""},
        {"not initialised", false, "", false, false, "Facebook not Initialized"},
        {"the dialog fails", true, "dialog closed", false, false, "dialog closed"},
        {"the user fetch fails", true, "", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk->loggedIn = false;
        sdk->logins = 0;
        sdk->initialized = c.initialized;
        // The fields are the error, the cancelled flag and the token. The token is filled in for
        // the failing row too, but the fake ignores it when the error is not empty.
        sdk->loginResult = {c.loginError, false, FakeSocialSdk::TokenFor("fb-42")};
        // With no entry for the "me" path the fake answers "unknown path", and this is how the
        // failing user fetch is produced.
        sdk->graph.clear();
        if (!c.userFetchFails) sdk->SetMe("fb-42", "Ana");
        std::optional<bool> success;
        std::shared_ptr<KVLoginUser> user;
        std::string message = "<unset>";
        social->Login([&](bool ok, std::shared_ptr<KVLoginUser> u, const std::string& m) {
            success = ok;
            user = u;
            message = m;
        });
        // No frame has run since Login, so this also requires the answer to come within the call.
        ASSERT_TRUE(success.has_value());
        EXPECT_EQ(*success, c.expectUser);
        EXPECT_EQ(user != nullptr, c.expectUser);
        EXPECT_EQ(message, c.expectMessage);
        // An SDK that is not initialised must not be asked to open its dialog at all.
        EXPECT_EQ(sdk->logins, c.initialized ? 1 : 0);
        if (c.expectUser) {
            EXPECT_EQ(user->UserId, "fb-42");
            EXPECT_EQ(user->AccessTokenString, "social-token:fb-42");
            EXPECT_EQ(user->Name, "Ana");
            EXPECT_EQ(user->PictureUrl, "https://pic/fb-42");
            EXPECT_EQ(user->Provider, Providers::Facebook);
            // The build configuration's permissions replace the default ones.
            EXPECT_EQ(sdk->lastPermissions, (std::vector<std::string>{"public_profile", "email", "user_friends"}));
        }
    }
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "Failed to login with Facebook: dialog closed"));
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "Failed to fetch user data from Facebook."));
    const std::string logs = AllLogText();
    // Neither the user id nor the access token may reach the framework log or the console in any
    // row, including the rows that log an error.
    EXPECT_EQ(logs.find("fb-42"), std::string::npos);
    EXPECT_EQ(logs.find("social-token"), std::string::npos);
}

TEST_F(KVSocialTest, FriendsAreFetchedOnceAndAFailedFetchLeavesNoCache) {
    LogIn();
    // Without a callback the call does nothing, not even a graph request to fill the cache.
    social->GetFriends(nullptr);
    EXPECT_TRUE(sdk->graphCalls.empty());

    // The fake matches paths character by character, so this key has to equal the module's query
    // exactly. Indexing the map creates the entry.
    sdk->graph["/me?fields=friends.fields(id,name,picture)"].Error = "graph down";
    // The outer optional tells whether the callback ran, the inner one whether there is a friend
    // list. A failed fetch therefore shows as an answer that holds nothing, not as an empty list.
    std::optional<std::optional<std::vector<KVSocialUser>>> answer;
    social->GetFriends([&](const auto& friends) { answer = friends; });
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value());
    EXPECT_FALSE(social->CachedFriends().has_value());
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "Error fetching friends: graph down"));

    sdk->graph["/me?fields=friends.fields(id,name,picture)"] =
        SocialGraphResult{"", false, R"({"friends":{"data":[{"id":"f1","name":"Bo"},{"id":"f2","name":"Cy"}]}})"};
    social->GetFriends([&](const auto& friends) { answer = friends; });
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->size(), 2u);
    EXPECT_EQ((**answer)[1].Name, "Cy");
    // A successful fetch also publishes the number of friends as a user property, written as text:
    // two friends give "2".
    EXPECT_EQ(analytics->properties.back(), (std::pair<std::string, std::string>{"fb_friends_in_app", "2"}));
    // The failed fetch and the good one have both reached the SDK by now. The third GetFriends
    // must leave this count unchanged, so its two friends can only come from the cache.
    const size_t calls = sdk->graphCalls.size();
    social->GetFriends([&](const auto& friends) { answer = friends; });
    EXPECT_EQ(sdk->graphCalls.size(), calls);
    EXPECT_EQ((*answer)->size(), 2u);
}

// Five requests go in and two stay: r1 as SEND and r2 as ASKFOR. r3 has an empty sender, r4 an
// unknown action type and r5 no creation time, so these three are deleted on the network.
TEST_F(KVSocialTest, FetchedRequestsWithoutASenderATypeOrATimeAreDeletedAndEveryTypeHasAList) {
    LogIn();
    sdk->graph
        ["me?fields=apprequests.fields(action_type,object,message,data,id,from.fields(id,name,picture),to.fields(id,"
         "name,picture.fields(url)),created_time)"] = SocialGraphResult{"", false, R"({"apprequests":{"data":[
          {"id":"r1","action_type":"send","from":{"id":"f1"},"to":{"id":"me"},"object":{"id":"o1","title":"Coins"},
           "message":"m","data":"d","created_time":"2026-01-02T03:04:05+0000"},
          {"id":"r2","action_type":"askfor","from":{"id":"f2"},"created_time":"2026-01-02T10:00:00+0200"},
          {"id":"r3","action_type":"send","from":{},"created_time":"2026-01-02T03:04:05+0000"},
          {"id":"r4","action_type":"poke","from":{"id":"f1"},"created_time":"2026-01-02T03:04:05+0000"},
          {"id":"r5","action_type":"send","from":{"id":"f1"}}
        ]}})"};
    std::optional<ISocialNetwork::RequestMap> answer;
    social->FetchSocialRequests([&](const auto& map) { answer = map; });
    ASSERT_TRUE(answer.has_value());
    // The map holds a list for SEND, ASKFOR, INVITE and OTHER even when nothing was received for
    // it, so callers can look up a type without checking for it first.
    ASSERT_EQ(answer->size(), 4u);
    ASSERT_EQ((*answer)[RequestType::SEND].size(), 1u);
    const auto& gift = (*answer)[RequestType::SEND][0];
    EXPECT_EQ(gift.objectId, "o1");
    EXPECT_EQ(gift.requestTitle, "Coins");
    EXPECT_EQ(gift.from.Id, "f1");
    // Times are converted to UTC. The offset of r1 is +0000, so hour 3 stays 3, while r2 below
    // loses two hours and 10 becomes 8.
    EXPECT_EQ(gift.createdTime.Hour, 3);
    ASSERT_EQ((*answer)[RequestType::ASKFOR].size(), 1u);
    EXPECT_EQ((*answer)[RequestType::ASKFOR][0].createdTime.Hour, 8);  // 10:00 at +02:00
    EXPECT_TRUE((*answer)[RequestType::INVITE].empty());
    // The unknown type "poke" of r4 is not filed under OTHER; that request is dropped.
    EXPECT_TRUE((*answer)[RequestType::OTHER].empty());
    std::vector<std::string> deleted;
    // Each dropped request gets its own DELETE with the bare id as its path, in the order of the
    // answer.
    for (const auto& [method, path] : sdk->graphCalls)
        if (method == "DELETE") deleted.push_back(path);
    EXPECT_EQ(deleted, (std::vector<std::string>{"r3", "r4", "r5"}));
    EXPECT_TRUE(social->CachedRequests().has_value());
}

TEST_F(KVSocialTest, GiftsNeedALoginAndAConnectionAndClaimOnlyGifts) {
    KVSocialRequest ask;
    ask.requestId = "r1";
    ask.requestType = RequestType::ASKFOR;
    KVSocialRequest gift = ask;
    gift.requestId = "r2";
    gift.requestType = RequestType::SEND;
    gift.from.Id = "f1";
    gift.to.Id = "me";
    gift.objectId = "coins";

    std::vector<bool> answers;
    // Answers are appended, not overwritten, so the size counts the callbacks. Waiting for 2, 3
    // and 4 below checks that each call brings one more answer.
    auto note = [&](bool ok) { answers.push_back(ok); };
    // Without a login the refusal arrives inside the call, before any frame runs, and the request
    // dialog is never opened.
    social->SendGift("m", "coins", "d", "t", note);  // not logged in
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "Error sending gift: facebook not available."));
    EXPECT_TRUE(sdk->appRequests.empty());

    // The id chosen here comes back as the sender in the fb_from_id parameter at the end of the
    // test.
    LogIn("me");
    // A single request that is not a gift rejects the whole list. The valid gift r2 is not claimed
    // either, which the empty graphCalls below confirms.
    social->ClaimGift(std::vector<KVSocialRequest>{gift, ask}, note);
    ASSERT_TRUE(Until([&] { return answers.size() == 2; }));
    EXPECT_FALSE(answers.back());
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "Not all requests are gifts"));
    EXPECT_TRUE(sdk->graphCalls.empty());

    social->ClaimGift(gift, note);
    ASSERT_TRUE(Until([&] { return answers.size() == 3; }));
    EXPECT_TRUE(answers.back());
    ASSERT_EQ(sdk->graphCalls.size(), 1u);
    // Even one gift is claimed through the batch form, a DELETE with a JSON array of ids. The fake
    // has no entry for this path and so answers with deleteResult, which holds no error by
    // default.
    EXPECT_EQ(sdk->graphCalls[0], (std::pair<std::string, std::string>{"DELETE", R"(?ids=["r2"])"}));
    ASSERT_FALSE(analytics->events.empty());
    EXPECT_EQ(analytics->events.back().name, "kv_facebook_transaction");
    EXPECT_EQ(analytics->events.back().Param("fb_transaction_type"), "claim");

    // The recipients are reported by the dialog's result, which the fake returns as set here. The
    // latest event then names f2, the last of the two, as the receiver.
    sdk->appRequestResult.To = {"f1", "f2"};
    social->SendGiftToUser("m", "coins", "d", "t", {"f1", "f2"}, note);
    ASSERT_TRUE(Until([&] { return answers.size() == 4; }));
    EXPECT_TRUE(answers.back());
    ASSERT_EQ(sdk->appRequests.size(), 1u);
    EXPECT_EQ(sdk->appRequests[0].To, (std::vector<std::string>{"f1", "f2"}));
    EXPECT_EQ(analytics->events.back().Param("fb_from_id"), "me");
    EXPECT_EQ(analytics->events.back().Param("fb_to_id"), "f2");
}

TEST_F(KVSocialTest, TheConnectivityTestNeverBlocksTheFrameAndOneAnswerServesASecond) {
    Engine::Testing::LoopbackServer slow;
    // The server holds back its answer until ReleaseStalls, so the test decides how long the
    // request stays open.
    slow.Stall("/probe");
    // Replaces the address from SetUp. This has to happen before the first IsAvailable call, which
    // sends the probe.
    setenv(SocialConnectivity::PROBE_URL_SETTING, slow.Url("/probe").c_str(), 1);
    LogIn();
    // The first test starts the request and answers from what is known: nothing yet.
    EXPECT_FALSE(social->IsAvailable());
    // A second question while the first request is open must not send another one.
    EXPECT_FALSE(social->IsAvailable());
    EXPECT_EQ(social->Connectivity().RequestsSent(), 1);
    std::optional<bool> answer;
    // Check joins the open request: its callback waits for that answer, and the count of requests
    // is still 1 afterwards.
    social->Connectivity().Check([&](bool connected) { answer = connected; });
    // Three frames complete while the probe is still unanswered, so waiting for it does not hold
    // up the frame loop.
    Frames(3, 0.01);
    EXPECT_FALSE(answer.has_value());
    slow.ReleaseStalls();
    ASSERT_TRUE(Until([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    EXPECT_EQ(social->Connectivity().RequestsSent(), 1);
    EXPECT_TRUE(social->IsAvailable());  // within a second of the answer
    EXPECT_EQ(social->Connectivity().RequestsSent(), 1);
    // The local server is destroyed at the end of this body, before TearDown runs, so the client
    // is dropped first.
    KVKit::WebRequests::SetHttpClient(nullptr);
}

// A login counts as lost when the graph answers with both an error and a body. An error with an
// empty body, such as a timeout, says nothing about the session and leaves the player connected.
TEST_F(KVSocialTest, TheConnectionCheckCountsOnlyAGraphRefusalAsALostLogin) {
    struct Case {
        const char* name;
        bool loggedIn;
        SocialGraphResult answer;
        bool connected;
    };
    const Case cases[] = {
        {"fine", true, {"", false, R"({"id":"1"})"}, true},
        {"an error without an answer", true, {"timeout", false, ""}, true},
        {"refused", true, {"session expired", false, R"({"error":{}})"}, false},
        {"not logged in", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk->loggedIn = c.loggedIn;
        // The last row gets a default answer without an error, so its false result comes from the
        // login state alone.
        sdk->graph["/me?fields=id"] = c.answer;
        std::optional<bool> connected;
        social->FetchAppConnectionStatus([&](bool still, const std::string&) { connected = still; });
        Frame();
        ASSERT_TRUE(connected.has_value());
        EXPECT_EQ(*connected, c.connected);
    }
}

// The first pass lets the SDK forget the login as soon as LogOut is called; in the second,
// IsLoggedIn stays true. Both have to end with the same success message and logout event.
TEST_F(KVSocialTest, ALogoutFinishesAndSendsItsEventEvenWhenTheSdkKeepsTheLogin) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "the SDK keeps the login" : "the SDK forgets the login");
        LogIn();
        sdk->keepLoginOnLogout = keep;
        sdk->graph["/me?fields=friends.fields(id,name,picture)"] =
            SocialGraphResult{"", false, R"({"friends":{"data":[{"id":"f1"}]}})"};
        std::optional<std::string> message;
        social->Logout([&](bool ok, const std::string& m) {
            EXPECT_TRUE(ok);
            message = m;
        });
        // The second pass runs 1200 frames of 0.01 s, or 12 s of manual time, so the module can
        // stop waiting for the SDK. The first needs only 0.03 s.
        Frames(keep ? 1200 : 3, 0.01);
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(*message, "Logged out successfully");
        EXPECT_EQ(analytics->events.back().name, "kv_facebook_login");
        EXPECT_EQ(analytics->events.back().Param("fb_action"), "logout");
        EXPECT_FALSE(social->CachedFriends().has_value());
    }
}

}  // namespace
}  // namespace Quintara::Accounts

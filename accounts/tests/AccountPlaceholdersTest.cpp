/*
 * Checks that the placeholder modules for auth, login and social answer straight away and report
 * failure, so callers are never left waiting. No frame loop is set up, because callbacks, events
 * and promises must all settle inside the call itself. The tests also pass null callbacks, which
 * the modules have to accept.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounts/KVAuthPlaceholder.h"
#include "accounts/KVLoginPlaceholder.h"
#include "accounts/KVSocialPlaceholder.h"

namespace Quintara::Accounts {
namespace {

TEST(AccountPlaceholdersTest, EachModuleIsReadyThroughRepeatedStartsAndStops) {
    std::vector<std::shared_ptr<KVKit::IKVAppComponent>> modules = {std::make_shared<KVAuthPlaceholder>(),
                                                                    std::make_shared<KVSocialPlaceholder>(),
                                                                    std::make_shared<KVLoginPlaceholder>()};
    for (const auto& module : modules) {
        // A module reports ready even before its first Initialize, and a Shutdown must not keep
        // the next round from starting it again.
        EXPECT_TRUE(module->Initialized());
        for (int run = 0; run < 3; ++run) {
            module->Initialize();
            EXPECT_TRUE(module->Initialized()) << run;
            module->Shutdown();
        }
    }
}

TEST(AccountPlaceholdersTest, AuthenticationHasNoUserAndFailsAtOnceWithoutATokenOrAHang) {
    KVAuthPlaceholder auth;
    EXPECT_EQ(auth.GetGameUserId(), "");
    EXPECT_EQ(auth.GetServerUserId(), std::nullopt);
    EXPECT_FALSE(auth.IsAnonymous());

    using Fetch = void (IAuthProvider::*)(IKVAuthResult, Providers);
    // Both token calls share a signature, so one body covers them through a member pointer. The
    // pointers name the interface, but the calls still reach the placeholder's overrides.
    for (Fetch fetch : {&IAuthProvider::GetGameIdToken, &IAuthProvider::GetCrossAppIdToken}) {
        int answers = 0;
        (auth.*fetch)(
            [&](const KVAuthResult& result) {
                ++answers;
                EXPECT_FALSE(result.Success);
                EXPECT_EQ(result.Token, "");
                EXPECT_EQ(result.UserId, "");
                EXPECT_EQ(result.Message, KVAuthPlaceholder::NO_USER_IS_LOGGED_IN);
                EXPECT_EQ(result.ProviderId, Providers::Firebase);
            },
            Providers::Firebase);
        // Exactly one answer is required: zero would leave the caller hanging, and two would run
        // its follow-up twice.
        EXPECT_EQ(answers, 1);
        EXPECT_NO_THROW((auth.*fetch)(nullptr, Providers::None));
    }

    // The calls are wrapped so that each promise is made inside the loop, right before its state
    // is checked.
    const std::function<KVKit::Promise<void>()> logins[] = {
        [&] { return auth.LoginWithInstallation(); },
        [&] { return auth.LoginWithFacebook("token", "user"); },
        [&] { return auth.LoginWithApple("token", "user"); },
    };
    for (const auto& login : logins) {
        auto promise = login();
        // The promise is already rejected when the login returns, and Catch, attached afterwards,
        // still gets the error at once.
        EXPECT_TRUE(promise.IsRejected());
        std::string message;
        promise.Catch([&](const std::exception& e) { message = e.what(); });
        EXPECT_EQ(message, KVAuthPlaceholder::NOT_AVAILABLE);
    }

    int loggedOff = 0;
    // The token identifies this subscription for its removal. The first logout is heard although
    // no user was logged in, the second comes after the removal, so the count ends at 1.
    const int token = auth.AddLoggedOffFromGameAuth([&] { ++loggedOff; });
    auth.LogoutGameUser();
    auth.RemoveLoggedOffFromGameAuth(token);
    auth.LogoutGameUser();
    EXPECT_EQ(loggedOff, 1);
}

TEST(AccountPlaceholdersTest, LoginsAndLogoutsFailAtOnceAndTellTheirListeners) {
    KVLoginPlaceholder login;
    EXPECT_FALSE(login.IsLoggedIn());
    EXPECT_EQ(login.LoggedUser(), nullptr);
    for (Providers provider : {Providers::Facebook, Providers::Firebase, Providers::Apple}) {
        EXPECT_FALSE(login.IsLoggedInto(provider));
        EXPECT_FALSE(login.CanLoginInto(provider));
    }

    // Callbacks and events write to one list, so the comparison below checks their order as well
    // as their content.
    std::vector<std::string> heard;
    auto note = [&heard](const char* who) {
        return [&heard, who](bool success, const std::string& message, Providers provider) {
            // An entry reads as who, outcome, message and provider number. A failed logout from
            // Apple gives "OnLogout failed", then the message, then 3.
            heard.push_back(std::string(who) + (success ? " ok " : " failed ") + message + " " +
                            std::to_string(static_cast<int>(provider)));
        };
    };
    login.AddOnLogin(note("OnLogin"));
    login.AddOnLogout(note("OnLogout"));
    // The caller's own callback has to run before the OnLogin listeners.
    login.Login(note("login callback"), Providers::Firebase);
    // Without a callback the logout must still tell the OnLogout listeners.
    login.Logout(nullptr, Providers::Apple);
    const std::string failed = std::string(" failed ") + KVLoginPlaceholder::NOT_AVAILABLE;
    EXPECT_EQ(heard, (std::vector<std::string>{"login callback" + failed + " 2", "OnLogin" + failed + " 2",
                                               "OnLogout" + failed + " 3"}));
    EXPECT_FALSE(login.IsLoggedIn());
}

TEST(AccountPlaceholdersTest, EverySocialRequestAnswersAtOnceWithAFailure) {
    KVSocialPlaceholder social;
    EXPECT_FALSE(social.IsLoggedIn());
    EXPECT_FALSE(social.IsAvailable());
    // No cache is reported as an empty optional, which differs from a cache that holds no
    // requests.
    EXPECT_FALSE(social.CachedRequests().has_value());

    const KVSocialRequest request;
    const std::vector<KVSocialRequest> requests{request};
    const std::vector<std::string> users{"u1"};
    using Call = std::function<void(ISocialNetwork&, std::function<void(bool)>)>;
    // Each entry reduces one request to a callback with a single bool, so one loop can check them
    // all. Richer answers become true if they carry anything at all: a user, a non-empty friend
    // list or a non-empty map. An empty result therefore counts as the expected failure.
    const Call boolCalls[] = {
        [](auto& s, auto cb) { s.SendGift("m", "o", "d", "t", cb); },
        [&](auto& s, auto cb) { s.SendGiftToUser("m", "o", "d", "t", users, cb); },
        [](auto& s, auto cb) { s.AskForGift("m", "o", "d", "t", cb); },
        [&](auto& s, auto cb) { s.AskForGiftToUser("m", "o", "d", "t", users, cb); },
        [&](auto& s, auto cb) { s.DeleteRequest(request, cb); },
        [&](auto& s, auto cb) { s.DeleteRequest(requests, cb); },
        [&](auto& s, auto cb) { s.ClaimGift(request, cb); },
        [&](auto& s, auto cb) { s.ClaimGift(requests, cb); },
        [&](auto& s, auto cb) { s.AcceptSolicitation(request, "m", "o", "d", "t", cb); },
        [&](auto& s, auto cb) { s.AcceptSolicitation(requests, "m", "o", "d", "t", cb); },
        [](auto& s, auto cb) { s.Login([cb](bool ok, auto user, const std::string&) { cb(ok || user); }); },
        [](auto& s, auto cb) { s.Logout([cb](bool ok, const std::string&) { cb(ok); }); },
        [](auto& s, auto cb) {
            s.FetchAppConnectionStatus([cb](bool connected, const std::string&) { cb(connected); });
        },
        [](auto& s, auto cb) { s.FetchUserData("u1", [cb](auto user) { cb(user.has_value()); }); },
        [](auto& s, auto cb) { s.FetchFriends([cb](const auto& friends) { cb(!friends.empty()); }); },
        [](auto& s, auto cb) { s.GetFriends([cb](const auto& friends) { cb(!friends.empty()); }); },
        [](auto& s, auto cb) { s.FetchSocialRequests([cb](const auto& map) { cb(!map.empty()); }); },
    };
    for (size_t i = 0; i < std::size(boolCalls); ++i) {
        std::vector<bool> answers;
        boolCalls[i](social, [&](bool ok) { answers.push_back(ok); });
        // Comparing with a list of one false checks two things: the callback ran exactly once, and
        // it reported failure. The index tells which entry broke the rule.
        EXPECT_EQ(answers, std::vector<bool>{false}) << "call " << i;
    }
    EXPECT_NO_THROW(social.SendGift("m", "o", "d", "t", nullptr));
    EXPECT_NO_THROW(social.FetchFriends(nullptr));
}

}  // namespace
}  // namespace Quintara::Accounts

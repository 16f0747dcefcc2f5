/*
 * Checks the social login service, the retried login and the tries counter by stepping frames by
 * hand. HeldLogin stands in for the login module and holds one callback, so a test decides when,
 * and whether, an answer comes. Finish and Attempt move the frames on until a task or a delayed
 * login gets through, within a fixed number of frames. The retry tests use the shared singleton,
 * so attempts within one test build on the count left by the earlier ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/login/ExponentialLoginRetry.h"
#include "accounts/login/SocialLoginProvider.h"
#include "accounts/login/UserIdTriesCount.h"
#include "accounts/testsupport/AccountsFixture.h"
#include "engine/core/Time.h"

namespace Quintara::Login {
namespace {

using Accounts::IKVLoginResult;
using Accounts::Providers;

// A login module that keeps each answer until the test gives it.
class HeldLogin : public Accounts::IKVLogin {
public:
    std::shared_ptr<Accounts::KVLoginUser> LoggedUser() const override { return nullptr; }
    std::shared_ptr<Accounts::AppleSignInBridge> AppleSignIn() const override { return nullptr; }
    bool IsLoggedIn() const override { return false; }
    // The listener methods are stubs that call nobody, since the service gets its answers through
    // the callbacks given to Login and Logout.
    int AddOnLogin(IKVLoginResult) override { return 1; }
    void RemoveOnLogin(int) override {}
    int AddOnLogout(IKVLoginResult) override { return 1; }
    void RemoveOnLogout(int) override {}
    void Login(IKVLoginResult callback, Providers provider) override {
        calls.push_back(std::string("login ") + Accounts::ProviderName(provider));
        pending = std::move(callback);
    }
    void Logout(IKVLoginResult callback, Providers provider) override {
        calls.push_back(std::string("logout ") + Accounts::ProviderName(provider));
        pending = std::move(callback);
    }
    bool IsLoggedIntoSocial() override { return socialLogin; }
    // Only Facebook can ever be reported as logged in, and only when a test sets socialLogin; left
    // false, it gives Logout nothing to fall back on.
    bool IsLoggedInto(Providers provider) override { return provider == Providers::Facebook && socialLogin; }
    bool CanLoginInto(Providers) override { return true; }

    void Answer(bool success, Providers provider = Providers::Facebook) {
        // The callback is taken out before it runs, so a login started from inside it can store a
        // new one without losing it. A second Answer with nothing pending does nothing.
        auto callback = std::move(pending);
        pending = nullptr;
        if (callback) callback(success, success ? "ok" : "failed", provider);
    }

    std::vector<std::string> calls;
    IKVLoginResult pending;
    bool socialLogin = false;
};

class SocialLoginProviderTest : public Accounts::Testing::AccountsFixture {
protected:
    std::shared_ptr<HeldLogin> module = std::make_shared<HeldLogin>();
    // The five-second limit replaces the default of 120 so that the timeout test needs few frames.
    SocialLoginProvider provider{[this] { return module; }, 5.0};

    std::optional<bool> Finish(KVKit::Task<bool> task) {
        // 200 frames of 0.05 s make 10 s, twice the service's limit, so even an unanswered
        // operation has time to finish. An empty result means that the task never completed.
        for (int i = 0; i < 200 && task.Status() != KVKit::TaskStatus::RanToCompletion; ++i) Frame(0.05);
        if (task.Status() != KVKit::TaskStatus::RanToCompletion) return std::nullopt;
        return task.Result();
    }
};

TEST_F(SocialLoginProviderTest, OneLoginRunsAtATimeAndEachFinishesWithTheModulesAnswer) {
    auto login = provider.FacebookLogin();
    EXPECT_TRUE(provider.Processing());
    // Refused while the login is still open, so the call list below holds the login alone.
    EXPECT_EQ(Finish(provider.FacebookLogout()), false);
    EXPECT_TRUE(console.Contains(Engine::LogType::Error, SocialLoginProvider::ALREADY_PROCESSING_ERROR));
    EXPECT_EQ(module->calls, std::vector<std::string>{"login Facebook"});
    Frame(0.05);
    module->Answer(true);
    EXPECT_EQ(Finish(login), true);
    EXPECT_EQ(provider.LoggedInProvider(), Providers::Facebook);
    // IsLoggedIn also needs CloudSaveSwitch to be on, so the successful answer alone does not make
    // it true.
    EXPECT_FALSE(provider.IsLoggedIn());  // in this edition, even right after a login
    EXPECT_EQ(provider.GetUserName(), std::nullopt);

    // Finds Facebook through the provider remembered from the login, since the module itself
    // reports no social login.
    auto logout = provider.Logout();
    module->Answer(true);
    EXPECT_EQ(Finish(logout), true);
    EXPECT_EQ(provider.LoggedInProvider(), std::nullopt);
    EXPECT_EQ(module->calls.back(), "logout Facebook");
}

TEST_F(SocialLoginProviderTest, AFailedSocialLoginKeepsItsProviderSoThatALogoutGoesThere) {
    auto login = provider.FacebookLogin();
    // The answer comes before any frame has passed; the wait sees the lowered flag at a later
    // check.
    module->Answer(false);
    EXPECT_EQ(Finish(login), false);
    EXPECT_EQ(provider.LoggedInProvider(), Providers::Facebook);
    auto logout = provider.Logout();
    EXPECT_EQ(module->calls.back(), "logout Facebook");
    module->Answer(true);
    EXPECT_EQ(Finish(logout), true);
    // With no provider and no login anywhere there is nothing to log out of.
    EXPECT_EQ(Finish(provider.Logout()), false);
}

TEST_F(SocialLoginProviderTest, AppleIsNotOfferedHereAndSaysNothing) {
    // Errors are counted before and after, so that messages from the fixture's own setup cannot
    // affect the result.
    const auto errorsBefore = console.Texts(Engine::LogType::Error).size();
    EXPECT_FALSE(provider.IsValidIOSVersion());
    EXPECT_EQ(Finish(provider.AppleLogin()), false);
    EXPECT_EQ(Finish(provider.AppleLogout()), false);
    // Neither Apple call reached the module, because the version check fails before Run.
    EXPECT_TRUE(module->calls.empty());
    EXPECT_EQ(console.Texts(Engine::LogType::Error).size(), errorsBefore);
}

TEST_F(SocialLoginProviderTest, AnAnswerThatNeverComesEndsTheWaitAtItsLimitAndTheNextLoginWorks) {
    auto login = provider.FacebookLogin();
    // 60 frames of 0.05 s make 3 s, still short of the 5 s limit, so the task must be open here.
    // Finish then carries it past the limit.
    Frames(60, 0.05);
    EXPECT_NE(login.Status(), KVKit::TaskStatus::RanToCompletion);
    EXPECT_EQ(Finish(login), false);
    EXPECT_TRUE(console.Contains(Engine::LogType::Error, SocialLoginProvider::TIMED_OUT_ERROR));
    EXPECT_FALSE(provider.Processing());
    // The first callback is saved here because the next login overwrites pending. It carries
    // attempt 1 while the service is on attempt 2.
    auto late = std::move(module->pending);
    auto next = provider.FacebookLogin();
    if (late) late(true, "late", Providers::Facebook);  // the abandoned attempt's answer changes nothing
    EXPECT_TRUE(provider.Processing());
    module->Answer(false);
    EXPECT_EQ(Finish(next), false);
}

// ---- the retried anonymous login --------------------------------------------------------------

class ExponentialLoginRetryTest : public Accounts::Testing::AccountsFixture {
protected:
    // Starts one attempt and returns the seconds of real time until it reached the login function.
    double Attempt(bool success, std::vector<std::string>* reported = nullptr) {
        auto& retry = ExponentialLoginRetry::Instance();
        // Minus one means not started yet. The login function sets it to zero or more, which ends
        // the loop below.
        double started = -1;
        const double from = Engine::Time::unscaledTime;
        retry.Run(
            [&](IKVLoginResult callback, Providers p) {
                started = Engine::Time::unscaledTime - from;
                // Answering at once means that the retry count is already updated when Attempt
                // returns.
                callback(success, success ? "ok" : "failed", p);
            },
            [reported](bool ok, const std::string&, Providers) {
                if (reported) reported->push_back(ok ? "ok" : "failed");
            },
            Providers::Firebase);
        // 1000 frames of 0.1 s allow 100 s, more than the longest wait of 60 s. The login function
        // writes to this method's locals, so the loop has to last until it has been called.
        for (int i = 0; i < 1000 && started < 0; ++i) Frame(0.1);
        return started;
    }
};

TEST_F(ExponentialLoginRetryTest, EachFailureDoublesTheWaitUpToAMinuteAndTheLimitStartsTheCountAgain) {
    std::vector<std::string> reported;
    std::vector<int> waits;
    // Adding 0.5 before the cast rounds to the nearest second, which absorbs the part of a frame
    // by which a wait overruns. The counts before the attempts run from 0 to 9; from 6 on, the
    // power of two is above 60 and is cut.
    for (int i = 0; i < 10; ++i) waits.push_back(static_cast<int>(Attempt(false, &reported) + 0.5));
    EXPECT_EQ(waits, (std::vector<int>{0, 2, 4, 8, 16, 32, 60, 60, 60, 60}));
    // The tenth failure is not reported: the loop that asked for it ends here.
    EXPECT_EQ(reported.size(), 9u);
    EXPECT_TRUE(console.Contains(Engine::LogType::Error, "[ExponentialRetry] Login failed exceeding max retries (10)"));
    EXPECT_EQ(ExponentialLoginRetry::Instance().Retries(), 0);
    // Reaching the limit put the count back to zero, so the eleventh attempt does not wait.
    EXPECT_EQ(static_cast<int>(Attempt(false, &reported) + 0.5), 0);
}

TEST_F(ExponentialLoginRetryTest, ASuccessIsReportedAndStartsTheCountAgain) {
    std::vector<std::string> reported;
    Attempt(false, &reported);
    Attempt(false, &reported);
    EXPECT_EQ(ExponentialLoginRetry::Instance().Retries(), 2);
    Attempt(true, &reported);
    EXPECT_EQ(reported, (std::vector<std::string>{"failed", "failed", "ok"}));
    EXPECT_EQ(ExponentialLoginRetry::Instance().Retries(), 0);
    // No wait after the success; this failure itself brings the count to 1, which the limit test
    // below builds on.
    EXPECT_EQ(static_cast<int>(Attempt(false) + 0.5), 0);

    ExponentialLoginRetry::Instance().SetMaxRetries(2);
    reported.clear();
    // The count goes from 1 to 2 and meets the new limit, so the very next failure is held back
    // from the callback.
    Attempt(false, &reported);
    EXPECT_TRUE(reported.empty());
}

TEST_F(ExponentialLoginRetryTest, TheTriesCounterCountsAndSaysSo) {
    auto& tries = UserIdTriesCount::Instance();
    tries.AddTry();
    tries.AddTry();
    EXPECT_EQ(tries.GetTries(), 2);
    tries.Reset();
    EXPECT_EQ(tries.GetTries(), 0);
    EXPECT_TRUE(console.Contains("[UserIdTriesCount] Added try. Current: 2."));
    EXPECT_TRUE(console.Contains("[UserIdTriesCount] Resetting tries."));
    // This line comes from the second GetTries, as reading the counter logs it too.
    EXPECT_TRUE(console.Contains("[UserIdTriesCount] Current tries: 0."));
}

}  // namespace
}  // namespace Quintara::Login

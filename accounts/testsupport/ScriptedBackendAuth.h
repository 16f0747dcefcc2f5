#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "accounts/auth/IBackendAuth.h"

namespace Quintara::Accounts::Testing {

// A hosted-backend authentication instance whose answers a test scripts: each call completes,
// is cancelled, faults, or is held until Release; answers may come from another thread, as the
// real client's do. A completed anonymous sign-in makes a new anonymous user; a custom token
// "custom:<uid>" signs in that (non-anonymous) user, any other custom token faults. Id tokens are
// "id-token-<uid>". The signed-in user can be kept in a shared store, so that a second instance
// (a restart) finds it.
class ScriptedBackendAuth : public IBackendAuth {
public:
    enum class Answer { Complete, Cancel, Fault, Hold };
    struct Script {
        Answer signIn = Answer::Complete;
        Answer token = Answer::Complete;
        bool emptyToken = false;       // a completed token fetch yields the empty text
        bool fromOtherThread = false;  // answers come from a thread of their own
        std::string error = "scripted fault";
    };
    // Where the signed-in user persists across instances.
    struct Store {
        std::mutex mutex;
        std::optional<BackendUser> user;
        int nextUser = 1;
    };

    explicit ScriptedBackendAuth(std::string prefix = "user", std::shared_ptr<Store> store = nullptr);
    ~ScriptedBackendAuth() override;

    std::optional<BackendUser> CurrentUser() const override;
    void SignOut() override;
    void SignInAnonymously(UserCallback done) override;
    void SignInWithCustomToken(std::string customToken, UserCallback done) override;
    void GetIdToken(bool forceRefresh, TokenCallback done) override;

    // Answers every held call as completed, oldest first; returns how many.
    int Release();
    // Waits for the threads of answers sent from other threads.
    void JoinThreads();
    void SetUser(std::optional<BackendUser> user);

    Script script;
    int anonymousSignIns = 0;
    int customSignIns = 0;
    int tokenFetches = 0;
    int signOuts = 0;
    std::vector<std::string> customTokens;

private:
    void StartSignIn(std::optional<std::string> customToken, UserCallback done);
    void Deliver(std::function<void()> answer);
    BackendTaskResult<BackendUser> SignInResult(const std::optional<std::string>& customToken);

    std::string prefix_;
    std::shared_ptr<Store> store_;
    std::vector<std::function<void()>> held_;
    std::vector<std::thread> threads_;
};

}  // namespace Quintara::Accounts::Testing

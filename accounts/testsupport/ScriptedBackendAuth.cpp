/*
 * Plays a backend sign-in service for tests, choosing each answer from the script. A request is
 * counted, then its finish step runs at once or waits in a queue until Release, and Deliver hands
 * the result to the callback. The signed-in user and the user counter sit in a mutex-guarded store
 * that several instances can share. Callbacks run after the store lock is released, so they can
 * query the user themselves.
 */
#include "accounts/testsupport/ScriptedBackendAuth.h"

namespace Quintara::Accounts::Testing {

ScriptedBackendAuth::ScriptedBackendAuth(std::string prefix, std::shared_ptr<Store> store)
    : prefix_(std::move(prefix)), store_(store ? std::move(store) : std::make_shared<Store>()) {}

ScriptedBackendAuth::~ScriptedBackendAuth() { JoinThreads(); }

// Clearing the list after joining lets a test call this repeatedly. The destructor needs it too,
// because destroying a joinable std::thread ends the program.
void ScriptedBackendAuth::JoinThreads() {
    for (auto& thread : threads_)
        if (thread.joinable()) thread.join();
    threads_.clear();
}

std::optional<BackendUser> ScriptedBackendAuth::CurrentUser() const {
    std::lock_guard lock(store_->mutex);
    return store_->user;
}

void ScriptedBackendAuth::SetUser(std::optional<BackendUser> user) {
    std::lock_guard lock(store_->mutex);
    store_->user = std::move(user);
}

void ScriptedBackendAuth::SignOut() {
    ++signOuts;
    SetUser(std::nullopt);
}

void ScriptedBackendAuth::Deliver(std::function<void()> answer) {
    if (script.fromOtherThread)
        threads_.emplace_back(std::move(answer));
    else
        answer();
}

BackendTaskResult<BackendUser> ScriptedBackendAuth::SignInResult(const std::optional<std::string>& customToken) {
    using Result = BackendTaskResult<BackendUser>;
    std::lock_guard lock(store_->mutex);
    BackendUser user;
    if (customToken) {
        const std::string prefix = "custom:";
        // "custom:42" passes and gives user id "42"; "custom:" alone has no id and faults, leaving
        // the stored user unchanged.
        if (customToken->rfind(prefix, 0) != 0 || customToken->size() == prefix.size())
            return Result{BackendTaskState::Faulted, {}, "invalid custom token"};
        user = BackendUser{customToken->substr(prefix.size()), false};
    } else {
        // With prefix "user" and a fresh store the ids run "user-1", "user-2". The counter lives
        // in the store, so a second instance on it carries on from there.
        user = BackendUser{prefix_ + "-" + std::to_string(store_->nextUser++), true};
    }
    store_->user = user;
    return Result{BackendTaskState::Completed, user, {}};
}

void ScriptedBackendAuth::SignInAnonymously(UserCallback done) {
    ++anonymousSignIns;
    StartSignIn(std::nullopt, std::move(done));
}

void ScriptedBackendAuth::SignInWithCustomToken(std::string customToken, UserCallback done) {
    ++customSignIns;
    customTokens.push_back(customToken);
    StartSignIn(customToken, std::move(done));
}

void ScriptedBackendAuth::StartSignIn(std::optional<std::string> customToken, UserCallback done) {
    auto finish = [this, done, customToken](Answer answer) {
        using Result = BackendTaskResult<BackendUser>;
        Result result;
        if (answer == Answer::Cancel)
            result = Result{BackendTaskState::Cancelled, {}, "cancelled"};
        else if (answer == Answer::Fault)
            result = Result{BackendTaskState::Faulted, {}, script.error};
        else
            result = SignInResult(customToken);
        Deliver([done, result] { done(result); });
    };
    // A held sign-in touches the store only when released; until then CurrentUser gives the
    // earlier user.
    if (script.signIn == Answer::Hold)
        held_.push_back([finish] { finish(Answer::Complete); });
    else
        finish(script.signIn);
}

void ScriptedBackendAuth::GetIdToken(bool, TokenCallback done) {
    ++tokenFetches;
    auto finish = [this, done](Answer answer) {
        using Result = BackendTaskResult<std::string>;
        Result result;
        // Read when the answer is made, so a held fetch uses whoever is signed in at Release, and
        // faults after a sign-out.
        const auto user = CurrentUser();
        if (answer == Answer::Cancel)
            result = Result{BackendTaskState::Cancelled, {}, "cancelled"};
        else if (answer == Answer::Fault || !user)
            result = Result{BackendTaskState::Faulted, {}, user ? script.error : "no user"};
        else
            result = Result{BackendTaskState::Completed, script.emptyToken ? "" : "id-token-" + user->userId, {}};
        Deliver([done, result] { done(result); });
    };
    if (script.token == Answer::Hold)
        held_.push_back([finish] { finish(Answer::Complete); });
    else
        finish(script.token);
}

int ScriptedBackendAuth::Release() {
    // Moving the queue out first lets a callback start another held call: it lands in the emptied
    // member, not in the vector being walked, and waits for the next Release.
    auto held = std::move(held_);
    held_.clear();
    for (auto& answer : held) answer();
    return static_cast<int>(held.size());
}

}  // namespace Quintara::Accounts::Testing

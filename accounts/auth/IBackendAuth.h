#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Quintara::Accounts {

// One authentication instance of the hosted backend, as the authentication module uses it: the
// game user of the default app, or the cross-app server user of the named app. The hosted
// backend's client fills it in the wiring; tests script it.
struct BackendUser {
    std::string userId;
    bool isAnonymous = false;
};

enum class BackendTaskState { Completed, Cancelled, Faulted };

template <class T>
struct BackendTaskResult {
    BackendTaskState state = BackendTaskState::Faulted;
    T value{};
    std::string error;  // empty unless Faulted or Cancelled; never holds a token
};

// The callbacks may run on any thread, later or at once; each is called exactly once.
class IBackendAuth {
public:
    using UserCallback = std::function<void(BackendTaskResult<BackendUser>)>;
    using TokenCallback = std::function<void(BackendTaskResult<std::string>)>;

    virtual ~IBackendAuth() = default;
    // Thread-safe; readable at once after a successful sign-in.
    virtual std::optional<BackendUser> CurrentUser() const = 0;
    virtual void SignOut() = 0;
    virtual void SignInAnonymously(UserCallback done) = 0;
    virtual void SignInWithCustomToken(std::string customToken, UserCallback done) = 0;
    // The current user's id token.
    virtual void GetIdToken(bool forceRefresh, TokenCallback done) = 0;
};

// App id, API key and project id of the named cross-app app.
struct KVServerOptions {
    std::string appId;
    std::string apiKey;
    std::string projectId;
    bool IsComplete() const { return !appId.empty() && !apiKey.empty() && !projectId.empty(); }
};

// Where the authentication module gets its two instances.
struct BackendAuthSource {
    // The default app's instance (the game user).
    std::function<std::shared_ptr<IBackendAuth>()> DefaultAuth;
    // The instance of a new app with these options and this name (the server user).
    std::function<std::shared_ptr<IBackendAuth>(const KVServerOptions& options, const std::string& name)> NamedAppAuth;
};

}  // namespace Quintara::Accounts

#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/HostedBackendApp.h"

namespace Platform {

// A user signed in at the hosted backend's authentication service.
struct HostedBackendUser {
    std::string userId;
    bool isAnonymous = false;
};

// How a client task ended: completed with a value, cancelled (the client was reset or torn down
// while the call ran), or faulted with a readable error.
enum class BackendTaskState { Completed, Cancelled, Faulted };

template <class T>
struct BackendTaskResult {
    BackendTaskState state = BackendTaskState::Faulted;
    T value{};
    std::string error;  // empty unless Faulted or Cancelled; never holds a token
};

// Where the client reaches the hosted backend, process-wide.
struct HostedBackendEndpoint {
    std::string baseUrl;      // "https://host[:port]", no trailing slash; empty: no hosted backend, every
                              // sign-in and token refresh fails at once. Any other scheme is refused.
    std::string caFile;       // PEM of the trusted authorities; empty: the system store
    std::string stateFolder;  // where signed-in users persist, one file per app name (0600);
                              // empty: users are kept in memory only
    std::chrono::milliseconds timeLimit{30000};  // per call, connection and transfer together
};

// The authentication operations the game's modules use, so that a module can be given a fake.
// Callbacks run on a worker thread of the client (like the real SDK's task continuations):
// callers that touch game state hop to the main thread themselves. Every other member is
// thread-safe.
class IHostedBackendAuth {
public:
    using UserCallback = std::function<void(BackendTaskResult<HostedBackendUser>)>;
    using TokenCallback = std::function<void(BackendTaskResult<std::string>)>;

    virtual ~IHostedBackendAuth() = default;

    // The signed-in user, or none; readable at once after a successful sign-in.
    virtual std::optional<HostedBackendUser> CurrentUser() const = 0;
    // Forgets the current user here and in the state folder.
    virtual void SignOut() = 0;
    // Signs in a new anonymous user, replacing the current one.
    virtual void SignInAnonymously(UserCallback done) = 0;
    // Signs in the user a custom token (issued by the game-services backend) names, replacing the
    // current one.
    virtual void SignInWithCustomToken(std::string customToken, UserCallback done) = 0;
    // The current user's id token: the cached one while it is fresh, unless forceRefresh; Faulted
    // when there is no current user.
    virtual void GetIdToken(bool forceRefresh, TokenCallback done) = 0;
};

// The hosted backend's authentication client: one instance per app, speaking HTTPS (libcurl) to
// the backend's identity routes, each call blocking on a worker thread of its own under the
// endpoint's time limit. Any transport error, a status outside 2xx or a malformed answer ends the
// call Faulted with a readable error, and the stored user is left as it was. Tokens are never
// logged. A signed-in user is written to the state folder, so a later start has it without a call.
class HostedBackendAuth : public IHostedBackendAuth {
public:
    // Of the default app (HostedBackendApp::DefaultInstance()).
    static std::shared_ptr<HostedBackendAuth> DefaultInstance();
    // Of the app named like `app` (one instance per app name); null for a null app.
    static std::shared_ptr<HostedBackendAuth> GetAuth(const std::shared_ptr<HostedBackendApp>& app);

    // Where every instance reaches the backend and keeps its users. Instances made before read
    // the new endpoint on their next call; a user persisted in the new state folder is loaded
    // when an instance is first made.
    static void Configure(HostedBackendEndpoint endpoint);
    static HostedBackendEndpoint Endpoint();

    // Test control: waits for the calls in flight (cancelling them), then forgets every
    // instance, the users in memory and the endpoint. Files in the state folder stay.
    static void ResetForTesting();

    std::optional<HostedBackendUser> CurrentUser() const override;
    void SignOut() override;
    void SignInAnonymously(UserCallback done) override;
    void SignInWithCustomToken(std::string customToken, UserCallback done) override;
    void GetIdToken(bool forceRefresh, TokenCallback done) override;

    const std::shared_ptr<HostedBackendApp>& App() const { return app_; }

    explicit HostedBackendAuth(std::shared_ptr<HostedBackendApp> ownerApp);  // use GetAuth
    ~HostedBackendAuth() override;                                           // cancels and joins the calls in flight
    HostedBackendAuth(const HostedBackendAuth&) = delete;
    HostedBackendAuth& operator=(const HostedBackendAuth&) = delete;

    struct State;  // what the instance shares with its worker threads (opaque)

private:
    std::shared_ptr<HostedBackendApp> app_;
    std::shared_ptr<State> state_;
};

}  // namespace Platform

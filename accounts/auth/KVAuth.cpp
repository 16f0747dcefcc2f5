/*
 * Signs players in at two backend instances, the game user's and the server user's, and hands out
 * their id tokens. A provider login is a chain of callbacks in which each step starts the next:
 * two posts to the KV server each return a custom token, the first used at the server instance and
 * the second at the game instance. The promise is passed along the chain until OnLoginSuccess or
 * OnLoginError settles it. Continuations hold a weak pointer and stop if the module is gone.
 * Initialize must run before a login, because it obtains both instances.
 */
#include "accounts/auth/KVAuth.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "accounts/auth/KVAuthConsts.h"
#include "accounts/auth/MainThreadHop.h"
#include "framework/app/BuildConfig.h"
#include "framework/errors/KVException.h"
#include "framework/log/LogManagement.h"
#include "framework/net/BackendSettings.h"
#include "framework/net/WebRequests.h"
#include "framework/util/TextFormat.h"

namespace Quintara::Accounts {
namespace {

using KVKit::KVException;
using KVKit::KVStatusCode;
using KVKit::LogManagement;
using KVKit::TextFormat;
using KVKit::WebRequests;

constexpr const char* SOURCE = "KVAuth";
constexpr const char* NO_SERVER_APP = "The cross-app app's options are not set.";

// Anything but Apple is labelled Facebook, the same two-way choice that LoginWithProvider makes
// for the request path.
const char* ProviderLabel(Providers provider) { return provider == Providers::Apple ? "Apple" : "Facebook"; }

// The range test comes on top of HasError, so an answer such as 302 is refused even if HasError
// does not report it, while 204 passes.
bool PostSucceeded(const Engine::HttpRequest& request) {
    const long status = request.Result().statusCode;
    return !WebRequests::HasError(request) && status >= 200 && status <= 299;
}

// The transport's text, without anything of the request that could name the user.
std::string TransportError(const Engine::HttpRequest& request, const std::string& secret) {
    const auto& result = request.Result();
    std::string text = result.HasTransportError() ? result.errorMessage : std::string();
    // A transport message takes precedence. Without one, a 404 answer becomes "HTTP 404", and a
    // status below 400 leaves the text empty.
    if (text.empty() && result.statusCode >= 400) text = "HTTP " + std::to_string(result.statusCode);
    return Redact(text, secret);
}

std::optional<nlohmann::json> ParseObject(const std::string& body) {
    // Passing false turns parse exceptions off: malformed or empty text yields a discarded value
    // instead of throwing inside a request callback. Valid JSON that is not an object, such as []
    // or null, is refused too, so callers can use find by key.
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

std::string StringMember(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    // The type check keeps get from throwing. Given {"token": 5}, the result is the empty text,
    // just as when the member is missing, so callers test for empty alone.
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// Nothing is created here. The two functions are called from Initialize, which allows the named
// app to get the options chosen there.
BackendAuthSource HostedBackendAuthSource() {
    BackendAuthSource source;
    source.DefaultAuth = []() -> std::shared_ptr<IBackendAuth> {
        return Platform::HostedBackendAuth::DefaultInstance();
    };
    source.NamedAppAuth = [](const KVServerOptions& options, const std::string& name) -> std::shared_ptr<IBackendAuth> {
        return Platform::HostedBackendAuth::GetAuth(Platform::HostedBackendApp::Create(
            Platform::HostedBackendOptions{options.appId, options.apiKey, options.projectId}, name));
    };
    return source;
}

// Stores the source and leaves both instances null until Initialize. The object has to be owned by
// a shared_ptr, as KVAuthFactory arranges: otherwise weak_from_this gives an empty pointer and the
// asynchronous answers are dropped.
KVAuth::KVAuth(BackendAuthSource backendSource) : backendSource_(std::move(backendSource)) {}

void KVAuth::Initialize() {
    className = "KVAuth";
    // A source without this function leaves the instance null. The queries then report no user,
    // and SignIn answers with NO_HOSTED_BACKEND.
    gameAuth = backendSource_.DefaultAuth ? backendSource_.DefaultAuth() : nullptr;
    // Has to be set before GetKVServerOptions, which reads it. The same flag goes with the KV
    // server requests, so the named app and the server belong to the same environment.
    useDevAuthServer = KVKit::BuildConfig::Get().IsServerDevEnvironment();
    kvServerOptions = GetKVServerOptions();
    // Clears the instance of an earlier Initialize, so that incomplete options cannot leave the
    // old one in use.
    serverAuth = nullptr;
    // A missing app id does not count as incomplete. The anonymous login still works in this case,
    // since it needs gameAuth alone.
    if (!kvServerOptions.IsComplete()) {
        LogManagement::LogWarning(SOURCE, std::string("[KVAuth] ") + NO_SERVER_APP + " Provider logins cannot sign in.",
                                  KVKit::SourceTypes::Logs);
    } else if (backendSource_.NamedAppAuth) {
        serverAuth = backendSource_.NamedAppAuth(kvServerOptions, SERVER_APP_NAME);
    }
}

KVServerOptions KVAuth::GetKVServerOptions() const {
    // This system has no iOS build: the Android set, as in the editor.
    constexpr bool android = true;
    const auto options = KVKit::BackendSettings::CrossAppOptions(useDevAuthServer, android);
    return KVServerOptions{options.appId, options.apiKey, options.projectId};
}

// The returned number is what RemoveLoggedIntoGameAuth takes. Handlers run from OnLoginSuccess,
// after an anonymous login as well as after a provider login.
int KVAuth::AddLoggedIntoGameAuth(std::function<void()> handler) {
    return loggedIntoGameAuth_.Subscribe(std::move(handler));
}
void KVAuth::RemoveLoggedIntoGameAuth(int token) { loggedIntoGameAuth_.Unsubscribe(token); }
int KVAuth::AddLoggedOffFromGameAuth(std::function<void()> handler) {
    return loggedOffFromGameAuth_.Subscribe(std::move(handler));
}
void KVAuth::RemoveLoggedOffFromGameAuth(int token) { loggedOffFromGameAuth_.Unsubscribe(token); }

// False also means that there is no instance or no user, so it does not prove that a linked user
// is signed in.
bool KVAuth::IsAnonymous() {
    auto user = gameAuth ? gameAuth->CurrentUser() : std::nullopt;
    return user && user->isAnonymous;
}

// Without a user this gives the empty text, whereas GetServerUserId gives no value.
std::string KVAuth::GetGameUserId() {
    auto user = gameAuth ? gameAuth->CurrentUser() : std::nullopt;
    return user ? user->userId : std::string();
}

std::optional<std::string> KVAuth::GetServerUserId() {
    auto user = serverAuth ? serverAuth->CurrentUser() : std::nullopt;
    if (!user) return std::nullopt;
    return user->userId;
}

void KVAuth::LogoutGameUser() {
    if (gameAuth && gameAuth->CurrentUser())
        gameAuth->SignOut();
    else
        LogManagement::LogWarning(SOURCE, "There is no game user logged.", KVKit::SourceTypes::Logs);
    // Runs in both branches, so handlers are told even when nobody was signed in and must cope
    // with that.
    loggedOffFromGameAuth_.Invoke();
}

// Touches the server user alone: the game user stays signed in and no event is raised.
void KVAuth::LogoutCrossUser() {
    if (serverAuth && serverAuth->CurrentUser())
        serverAuth->SignOut();
    else
        LogManagement::LogWarning(SOURCE, "There is no server user logged.", KVKit::SourceTypes::Logs);
}

// ---- sign-ins -------------------------------------------------------------------------------

void KVAuth::SignIn(const std::shared_ptr<IBackendAuth>& auth, std::optional<std::string> customToken,
                    std::function<void(BackendTaskResult<BackendUser>)> onAnswer) {
    using Result = BackendTaskResult<BackendUser>;
    // A null instance is answered at once, before SignIn returns, so callers must be ready for
    // their callback to run inside the call. Comparing with gameAuth picks the message for the
    // instance that is absent.
    if (!auth) {
        onAnswer(Result{BackendTaskState::Faulted, {}, auth == gameAuth ? NO_HOSTED_BACKEND : NO_SERVER_APP});
        return;
    }
    // The captured shared pointer keeps the instance alive for as long as this function is held. A
    // custom token selects the token sign-in, and its absence the anonymous one.
    std::function<void(std::function<void(Result)>)> start = [auth, customToken](std::function<void(Result)> done) {
        if (customToken)
            auth->SignInWithCustomToken(*customToken, std::move(done));
        else
            auth->SignInAnonymously(std::move(done));
    };
    // Silence from the backend becomes a Faulted answer carrying TIMED_OUT, so the callers handle
    // it in their ordinary error branch.
    CallWithTimeLimit<Result>(
        start, backendTimeLimit_,
        [] {
            return Result{BackendTaskState::Faulted, {}, TIMED_OUT};
        },
        std::move(onAnswer));
}

KVKit::Promise<void> KVAuth::LoginWithInstallation() {
    KVKit::Promise<void> promise;
    // An existing game user, anonymous or not, is kept and the login refused. The promise is then
    // already rejected when the caller receives it.
    if (gameAuth && gameAuth->CurrentUser()) {
        OnLoginError(promise, TextFormat::Format(SIGN_IN_IN_ANONYMOUSLY_IS_FAULTED, USER_AREADY_LOGGED_IN));
        return promise;
    }
    Self self = weak_from_this();
    SignIn(gameAuth, std::nullopt, [self, promise](BackendTaskResult<BackendUser> answer) {
        auto me = self.lock();
        if (!me) return;
        // A cancelled sign-in gets a fixed text, while a faulted one, timeouts included, reports
        // the text in the answer.
        if (answer.state != BackendTaskState::Completed) {
            const std::string error =
                answer.state == BackendTaskState::Cancelled ? "The sign-in was cancelled." : answer.error;
            me->OnLoginError(promise, TextFormat::Format(SIGN_IN_IN_ANONYMOUSLY_IS_FAULTED, error));
            return;
        }
        // The new user counts only once it can authenticate requests: without its id token the
        // login has failed, and the user is signed out again so that a retry starts afresh.
        me->GetUserTokenAsync(me->gameAuth, Providers::Firebase, [self, promise](const KVAuthResult& token) {
            auto again = self.lock();
            if (!again) return;
            if (!token.Success) {
                // Without this sign-out the next call would find a current user and be refused. It
                // goes straight to the instance, so logged-off handlers are not run for a login
                // that was never announced.
                if (again->gameAuth) again->gameAuth->SignOut();
                again->OnLoginError(promise, TextFormat::Format(SIGN_IN_IN_ANONYMOUSLY_IS_FAULTED, token.Message));
                return;
            }
            again->OnLoginSuccess(promise);
        });
    });
    return promise;
}

KVKit::Promise<void> KVAuth::LoginWithFacebook(const std::string& facebookToken, const std::string& facebookUserId) {
    KVKit::Promise<void> promise;
    // The lookup is not awaited and has no hold on the promise. Its result is kept in
    // gameUserIdKVServer, which LoginToGameServer reads when it chooses its headers.
    GetCurrentGameUserIdKVServer(facebookUserId);
    LoginWithProvider(facebookToken, facebookUserId, Providers::Facebook, promise);
    return promise;
}

// Uses the same chain as the Facebook login but starts no lookup of a linked game user.
KVKit::Promise<void> KVAuth::LoginWithApple(const std::string& appleToken, const std::string& appleUserId) {
    KVKit::Promise<void> promise;
    LoginWithProvider(appleToken, appleUserId, Providers::Apple, promise);
    return promise;
}

// Asks which game user is linked to this social user. For the id 42 the path ends in "?fb_ids=42",
// and the answer is expected to be an object keyed by that same id.
void KVAuth::GetCurrentGameUserIdKVServer(const std::string& facebookUserId) {
    const std::string path =
        std::string(KVAuthConsts::AUTH_SERVICE) + "?fb_ids=" + WebRequests::EscapePathSegment(facebookUserId);
    Self self = weak_from_this();
    WebRequests::GetRequestKVServer(
        path, WebRequests::baseHeader,
        [self, facebookUserId](Engine::HttpRequest& request) {
            auto me = self.lock();
            if (!me) return;
            // A failed request says nothing about the link, so the stored value is left as it was.
            // The id is handed to TransportError to keep it out of the log.
            if (WebRequests::HasError(request)) {
                LogManagement::LogError(
                    SOURCE,
                    TextFormat::Format("Error in get the game user id trough facebook user id. Error {0}",
                                       TransportError(request, facebookUserId)),
                    KVKit::SourceTypes::Logs);
                return;
            }
            auto answer = ParseObject(request.Result().body);
            // An unreadable body is treated like a failed request and changes nothing.
            if (!answer) return;
            // For the id 42, {"42":{"gameId":"g7"}} stores g7. Both {} and {"42":{}} are real
            // answers without a link and store no value, which differs from the initial empty
            // text.
            auto member = answer->find(facebookUserId);
            if (member == answer->end() || !member->is_object()) {
                me->gameUserIdKVServer = std::nullopt;
                return;
            }
            auto gameId = member->find("gameId");
            if (gameId == member->end() || !gameId->is_string())
                me->gameUserIdKVServer = std::nullopt;
            else
                me->gameUserIdKVServer = gameId->get<std::string>();
        },
        useDevAuthServer, LOOKUP_TIMEOUT);
}

void KVAuth::LoginWithProvider(const std::string& providerToken, const std::string& providerUserId, Providers provider,
                               KVKit::Promise<void> promise) {
    // Checked before anything is sent, so an empty token costs no request and the promise is
    // rejected within the call.
    if (providerToken.empty()) {
        OnLoginError(promise, TextFormat::Format("Login with {0} on KV Server failure. The provider token is empty.",
                                                 ProviderLabel(provider)));
        return;
    }
    const std::string path =
        std::string(KVAuthConsts::AUTH_SERVICE) +
        (provider == Providers::Apple ? KVAuthConsts::ACTION_LOGIN_APPLE : KVAuthConsts::ACTION_LOGIN_FACEBOOK);
    // Building the body through the JSON library escapes quotes and backslashes in the token,
    // which joined text would not.
    const std::string body = nlohmann::json{{"token", providerToken}}.dump();
    Self self = weak_from_this();
    WebRequests::PostRequestKVServer(
        path, body, WebRequests::baseHeader,
        [self, promise, provider, providerUserId](Engine::HttpRequest& request) {
            auto me = self.lock();
            if (!me) return;
            const char* label = ProviderLabel(provider);
            // The status is reported as a number of its own beside the detail, and the provider's
            // user id is passed along for redaction.
            if (!PostSucceeded(request)) {
                me->OnLoginError(
                    promise, TextFormat::Format("Login with {0} on KV Server failure. Error: {1} Detail: {2}.", label,
                                                request.Result().statusCode, TransportError(request, providerUserId)));
                return;
            }
            auto answer = ParseObject(request.Result().body);
            // Covers an empty body, malformed JSON and valid JSON that is not an object.
            if (!answer) {
                me->OnLoginError(
                    promise,
                    TextFormat::Format("Login with {0} on KV Server failure. The response body is empty.", label));
                return;
            }
            // This is a custom token for the server instance, not yet an id token. A missing,
            // non-text or empty member ends the login here, before a sign-in is tried.
            const std::string token = StringMember(*answer, "token");
            if (token.empty()) {
                me->OnLoginError(
                    promise,
                    TextFormat::Format("Login with {0} on KV Server failure. The response has no token.", label));
                return;
            }
            me->CallbackLoginWithProvider(token, promise, provider);
        },
        useDevAuthServer, LOGIN_TIMEOUT);
}

// Second step of the provider login: turns the custom token into a signed-in server user, then
// asks for that user's id token. The game user is not touched yet.
void KVAuth::CallbackLoginWithProvider(const std::string& customToken, KVKit::Promise<void> promise,
                                       Providers provider) {
    Self self = weak_from_this();
    SignIn(serverAuth, customToken, [self, promise, provider](BackendTaskResult<BackendUser> answer) {
        auto me = self.lock();
        if (!me) return;
        // The failing states reject and return, so the code after the switch runs for Completed.
        switch (answer.state) {
            case BackendTaskState::Cancelled:
                me->OnLoginError(promise, "SignInWithCustomTokenAsync was canceled.");
                return;
            case BackendTaskState::Faulted:
                me->OnLoginError(
                    promise, TextFormat::Format("SignInWithCustomTokenAsync encountered an error: {0}", answer.error));
                return;
            case BackendTaskState::Completed:
                break;
        }
        // The user is read back from the instance rather than taken from the answer, because the
        // next steps, GetUserTokenAsync and GetServerUserId, both work from CurrentUser.
        if (!me->serverAuth || !me->serverAuth->CurrentUser()) {
            me->OnLoginError(promise, TextFormat::Format("Login with server custom token on (KV-Server ou "
                                                         "KV-Server-Firebase-Project) failed. Error: {0}",
                                                         NO_USER_IS_LOGGED_IN));
            return;
        }
        // The provider is passed through so that it comes back as ProviderId in the result, from
        // where the next step takes it.
        me->GetUserTokenAsync(me->serverAuth, provider, [self, promise](const KVAuthResult& result) {
            if (auto again = self.lock()) again->CallbackGetUserToken(result, promise);
        });
    });
}

// Third step: with the server user's id token in hand, decides whether the game user's token has
// to be fetched as well before the game login.
void KVAuth::CallbackGetUserToken(const KVAuthResult& result, KVKit::Promise<void> promise) {
    if (!result.Success) {
        OnLoginError(
            promise,
            TextFormat::Format("Get the user token from (KV-Server ou KV-Server-Firebase-Project) failure. Error: {0}",
                               result.Message));
        return;
    }
    // Copied because the result is a reference and the lambda below may run after it is gone.
    const std::string serverToken = result.Token;
    const Providers provider = result.ProviderId;
    // With no game user there is nothing to link. The empty game token makes LoginToGameServer
    // leave out the game user's header.
    if (!(gameAuth && gameAuth->CurrentUser())) {
        LoginToGameServer(serverToken, std::string(), provider, promise);
        return;
    }
    Self self = weak_from_this();
    GetGameIdToken(
        [self, promise, serverToken, provider](const KVAuthResult& game) {
            auto me = self.lock();
            if (!me) return;
            // Once a game user exists, failing to get its token ends the login; it does not fall
            // back to the path for no game user.
            if (!game.Success) {
                me->OnLoginError(promise,
                                 TextFormat::Format("Error in get the game user token. Error: {0}", game.Message));
                return;
            }
            me->LoginToGameServer(serverToken, game.Token, provider, promise);
        },
        provider);
}

void KVAuth::LoginToGameServer(const std::string& serverToken, const std::string& gameToken, Providers provider,
                               KVKit::Promise<void> promise) {
    const auto serverUserId = GetServerUserId();
    // The server user may have been signed out while tokens were being fetched, so it is checked
    // again. The reported status is 0 because no request was sent.
    if (!serverUserId || serverUserId->empty() || serverToken.empty()) {
        OnLoginError(promise, TextFormat::Format("Login with Firebase Game Project on KV Server failure. Error: {0} "
                                                 "Detail: {1}.",
                                                 0, NO_USER_IS_LOGGED_IN));
        return;
    }
    // A copy, so the tokens added below do not end up in the shared base header.
    WebRequests::RequestHeader headers = WebRequests::baseHeader;
    headers.emplace_back("X-Veltro-Cross-App-User-Id-Token", serverToken);
    // The game user's token goes along only when the backend links the social user to this game
    // user, or nothing is known about the link.
    if (!gameToken.empty() && (!gameUserIdKVServer || *gameUserIdKVServer == GetGameUserId()))
        headers.emplace_back("X-Veltro-Game-User-Id-Token", gameToken);
    // For the server user u1 the path is the service path, then "/u1", then the game login action.
    // Escaping keeps a slash in the id from adding a segment.
    const std::string path = std::string(KVAuthConsts::AUTH_SERVICE) + "/" +
                             WebRequests::EscapePathSegment(*serverUserId) + KVAuthConsts::ACTION_LOGIN_GAME;
    Self self = weak_from_this();
    // Kept for the callback, which needs the id to redact it from error text, since the id is part
    // of the requested path.
    const std::string secret = *serverUserId;
    // The body is an empty object because the path names the user and the headers carry the
    // tokens.
    WebRequests::PostRequestKVServer(
        path, "{}", headers,
        [self, promise, provider, secret](Engine::HttpRequest& request) {
            auto me = self.lock();
            if (!me) return;
            if (!PostSucceeded(request)) {
                me->OnLoginError(promise,
                                 TextFormat::Format("Login with Firebase Game Project on KV Server failure. "
                                                    "Error: {0} Detail: {1}.",
                                                    request.Result().statusCode, TransportError(request, secret)));
                return;
            }
            auto answer = ParseObject(request.Result().body);
            // An unreadable body and a missing token both become the empty text and share one
            // error.
            const std::string token = answer ? StringMember(*answer, "token") : std::string();
            if (token.empty()) {
                me->OnLoginError(promise, TextFormat::Format("Login with Firebase Game Project failed\n Error: {0}",
                                                             "The game login answer has no token."));
                return;
            }
            // This second custom token belongs to the game instance, unlike the one
            // LoginWithProvider received.
            me->LoginToFirebaseGameProject(token, provider, promise);
        },
        useDevAuthServer, LOGIN_TIMEOUT);
}

// Last step: signs in at the game instance. Unlike LoginWithInstallation it does not refuse when a
// user is present, and it signs nobody out first, so logged-off handlers are not run when the user
// changes.
void KVAuth::LoginToFirebaseGameProject(const std::string& customToken, Providers, KVKit::Promise<void> promise) {
    Self self = weak_from_this();
    SignIn(gameAuth, customToken, [self, promise](BackendTaskResult<BackendUser> answer) {
        auto me = self.lock();
        if (!me) return;
        if (answer.state != BackendTaskState::Completed) {
            const std::string error =
                answer.state == BackendTaskState::Cancelled ? "The sign-in was cancelled." : answer.error;
            me->OnLoginError(promise,
                             TextFormat::Format("Login with Firebase Game Project failed\n Error: {0}", error));
            return;
        }
        // Whatever the provider, the game user has changed: the promise settles.
        me->OnLoginSuccess(promise);
    });
}

// Shared end of the anonymous and the provider login, moved to the main thread because backend
// answers may arrive on another one.
void KVAuth::OnLoginSuccess(KVKit::Promise<void> promise) {
    Self self = weak_from_this();
    RunOnMainThread([self, promise]() mutable {
        // The promise is resolved before the handlers are told. The lambda owns its copy, so the
        // promise resolves even if the module has been destroyed by then; the event needs the
        // module.
        if (promise.IsPending()) promise.Resolve();
        if (auto me = self.lock()) me->loggedIntoGameAuth_.Invoke();
    });
}

// The message is logged as it stands, so callers must have removed tokens and user ids from it
// beforehand, as TransportError does for request errors.
void KVAuth::OnLoginError(KVKit::Promise<void> promise, const std::string& message) {
    LogManagement::LogError(SOURCE, message, KVKit::SourceTypes::Logs);
    // The check lets a promise that is already settled keep its outcome; the message is still
    // logged.
    if (promise.IsPending()) promise.Reject(KVException(message, KVStatusCode::ERROR_OPERATION));
}

// ---- id tokens ------------------------------------------------------------------------------

KVAuthResult KVAuth::HandleAuthErrorResult(Providers providerId, const std::string& message) {
    LogManagement::LogError(SOURCE, message, KVKit::SourceTypes::Logs);
    // A failed result carries the message and the provider, with token and user id left empty.
    return KVAuthResult(false, message, std::string(), std::string(), providerId);
}

void KVAuth::GetUserTokenAsync(const std::shared_ptr<IBackendAuth>& auth, Providers providerId,
                               IKVAuthResult callback) {
    // A missing instance and a missing user give the same error. The callback then runs before
    // this method returns.
    auto user = auth ? auth->CurrentUser() : std::nullopt;
    if (!user) {
        auto result = HandleAuthErrorResult(providerId, NO_USER_IS_LOGGED_IN);
        if (callback) callback(result);
        return;
    }
    using Result = BackendTaskResult<std::string>;
    std::function<void(std::function<void(Result)>)> start = [auth](std::function<void(Result)> done) {
        auth->GetIdToken(false, std::move(done));
    };
    Self self = weak_from_this();
    // Taken when the fetch starts, so the result names the user whose token was requested even if
    // another user signs in meanwhile.
    const std::string userId = user->userId;
    // The class name stays empty until Initialize, hence the fallback for the log text.
    const std::string name = className.empty() ? "KVAuth" : className;
    CallWithTimeLimit<Result>(
        start, backendTimeLimit_,
        [] {
            return Result{BackendTaskState::Faulted, {}, TIMED_OUT};
        },
        [self, callback, providerId, userId, name](Result answer) {
            auto me = self.lock();
            if (!me) return;
            // Collects the reason of a failure. A fetch that completed with an empty token is
            // counted as failed too.
            std::string error;
            if (answer.state == BackendTaskState::Cancelled)
                error = "The token fetch was cancelled.";
            else if (answer.state == BackendTaskState::Faulted)
                error = answer.error;
            else if (answer.value.empty())
                error = "The backend gave an empty token.";
            if (!error.empty()) {
                auto result = me->HandleAuthErrorResult(
                    providerId, TextFormat::Format("[{0} User Token] Get User token failed. Error: {1}", name, error));
                if (callback) callback(result);
                return;
            }
            if (callback) callback(KVAuthResult(true, std::string(), answer.value, userId, providerId));
        });
}

// The provider is a label copied into the result and does not choose the instance. During a
// Facebook login this is called with Facebook, yet the token is the game user's.
void KVAuth::GetGameIdToken(IKVAuthResult callback, Providers providerId) {
    GetUserTokenAsync(gameAuth, providerId, std::move(callback));
}

// Counterpart for the server user. If Initialize created no server instance, the callback gets the
// error for no logged-in user.
void KVAuth::GetCrossAppIdToken(IKVAuthResult callback, Providers providerId) {
    GetUserTokenAsync(serverAuth, providerId, std::move(callback));
}

}  // namespace Quintara::Accounts

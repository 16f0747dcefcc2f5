/*
 * Signs users in at the hosted backend over HTTPS, keeps their tokens in memory and in one file
 * per app name, and refreshes id tokens when they grow stale. A process-wide registry maps app
 * names to instances and holds the endpoint; each instance shares a State with its workers. A call
 * runs on a worker: it copies the endpoint, checks that it can start, posts JSON, turns the answer
 * into a StoredUser, stores that under the state's mutex, writes the file and then calls back.
 * When both mutexes are needed, the registry's is taken before the state's.
 */
#include "platform/HostedBackendAuth.h"

#include "platform/HostedBackendCall.h"
#include "platform/HostedBackendWorkers.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/OwnedFile.h"

namespace Platform {
namespace {

using Json = nlohmann::json;
using SystemClock = std::chrono::system_clock;

// Handed to CallHostedBackend with each post: 1 << 20 is 1,048,576 bytes.
constexpr std::size_t kMaxAnswerBytes = 1 << 20;
constexpr std::size_t kMaxStateFileBytes = 64 * 1024;
// A cached id token is used while it has at least this long to live.
constexpr auto kTokenMargin = std::chrono::seconds(60);

// A signed-in user with its tokens, as kept in memory and in the state file.
struct StoredUser {
    HostedBackendUser user;
    std::string idToken;
    std::string refreshToken;
    // Stays 0 when the state file has no integer expiry; GetIdToken then treats the token as stale
    // and refreshes it.
    std::int64_t expiresAt = 0;  // seconds since the epoch
};

// The mutex guards all the other members. It is not recursive, so code that holds it must read the
// endpoint directly and not through CurrentEndpoint.
struct Registry {
    std::mutex mutex;
    HostedBackendEndpoint endpoint;
    std::map<std::string, std::shared_ptr<HostedBackendAuth>> instances;  // by app name
    std::set<std::string> toldIncomplete;                                 // apps whose options were missing, told once
};

Registry& Global() {
    static Registry registry;
    return registry;
}

// Returns a copy, so a running call keeps one consistent address and state folder even if
// Configure replaces the endpoint meanwhile.
HostedBackendEndpoint CurrentEndpoint() {
    std::lock_guard lock(Global().mutex);
    return Global().endpoint;
}

// Percent-encodes each byte other than letters, digits, '-', '_' and '~', so the text stays a
// single path segment or file name part. "a/b" becomes "a%2Fb": the slash is 0x2F, whose high half
// gives '2' and low half 'F'. Dots are encoded as well, so ".." becomes "%2E%2E".
std::string EscapeSegment(std::string_view segment) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : segment) {
        // std::isalnum is undefined for negative values other than EOF, and a negative char would
        // also index hex out of range.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// The state file of an app: its name as it stands when it is a plain name, otherwise escaped.
std::filesystem::path StateFile(const std::string& folder, const std::string& appName) {
    // The app "default" is kept in "hosted-backend-default.json".
    return std::filesystem::path(folder) / ("hosted-backend-" + EscapeSegment(appName) + ".json");
}

// Reads both the state file and the backend's answers, so the two share their key names. The user
// id and both tokens must be non-empty strings and "anonymous" a boolean, otherwise there is no
// user at all. A document that failed to parse is not an object and ends at the first test.
std::optional<StoredUser> ParseStored(const Json& doc) {
    if (!doc.is_object()) return std::nullopt;
    StoredUser stored;
    const auto text = [&](const char* name, std::string& out) {
        const auto it = doc.find(name);
        if (it == doc.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return false;
        out = it->get<std::string>();
        return true;
    };
    if (!text("uid", stored.user.userId) || !text("id_token", stored.idToken) ||
        !text("refresh_token", stored.refreshToken))
        return std::nullopt;
    const auto anonymous = doc.find("anonymous");
    if (anonymous == doc.end() || !anonymous->is_boolean()) return std::nullopt;
    stored.user.isAnonymous = anonymous->get<bool>();
    const auto expiresAt = doc.find("expires_at");
    if (expiresAt != doc.end() && expiresAt->is_number_integer()) stored.expiresAt = expiresAt->get<std::int64_t>();
    return stored;
}

// Reads the app's persisted user; a corrupt file is kept aside and forgotten.
std::optional<StoredUser> LoadUser(const std::string& folder, const std::string& appName) {
    // An empty folder means users live in memory only; SaveUser and ForgetUser return early in the
    // same way.
    if (folder.empty()) return std::nullopt;
    const auto path = StateFile(folder, appName);
    const auto read = Engine::OwnedFile::Read(path, kMaxStateFileBytes);
    if (read.status == Engine::OwnedFile::ReadStatus::Missing) return std::nullopt;
    // A refused file is left where it is, unlike an unreadable one, which is moved aside below.
    if (read.status == Engine::OwnedFile::ReadStatus::Refused) {
        Engine::Debug::LogWarning("[HostedBackendAuth] The signed-in user of \"" + appName +
                                  "\" was not read: " + read.reason);
        return std::nullopt;
    }
    // A document nested too deep is as unreadable as one that is not JSON.
    if (!Engine::RefusedJsonNesting(read.bytes))
        if (auto stored = ParseStored(Json::parse(read.bytes, nullptr, false))) return stored;
    // Reached when the document is nested too deep, is not JSON or lacks a required field. The app
    // then starts with no user.
    std::string error;
    if (Engine::OwnedFile::KeepAside(path, error))
        Engine::Debug::LogWarning("[HostedBackendAuth] The signed-in user of \"" + appName +
                                  "\" was unreadable and is kept aside");
    else
        Engine::Debug::LogWarning("[HostedBackendAuth] The signed-in user of \"" + appName +
                                  "\" is unreadable and could not be kept aside: " + error);
    return std::nullopt;
}

// Writes the app's user (tokens included) to a file only its owner can read, in a folder only
// its owner can enter when this makes it.
void SaveUser(const std::string& folder, const std::string& appName, const StoredUser& stored) {
    if (folder.empty()) return;
    std::error_code ec;
    const std::filesystem::path dir(folder);
    // Only a folder made here has its mode narrowed; one that already exists keeps the mode it
    // has.
    if (!std::filesystem::exists(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        if (!ec) ::chmod(dir.c_str(), 0700);
    }
    const auto path = StateFile(folder, appName);
    // A new file starts empty and private, so the atomic write below keeps it 0600.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The open fails when the file already exists, because of O_EXCL; that is the normal case on
    // later saves, so the failure is not reported.
    if (fd >= 0) ::close(fd);
    // The keys must match those ParseStored looks up, or the next start would treat the file as
    // unreadable.
    const std::string bytes = Json{
        {"uid", stored.user.userId},
        {"anonymous", stored.user.isAnonymous},
        {"id_token", stored.idToken},
        {"refresh_token", stored.refreshToken},
        {"expires_at",
         stored.expiresAt}}.dump();
    std::string error;
    // A failed write is only logged: the user stays signed in for this process but may be missing
    // at the next start.
    if (!Engine::OwnedFile::WriteAtomically(path, bytes, error))
        Engine::Debug::LogWarning("[HostedBackendAuth] The signed-in user of \"" + appName +
                                  "\" could not be kept: " + error);
    else
        ::chmod(path.c_str(), 0600);
}

void ForgetUser(const std::string& folder, const std::string& appName) {
    if (folder.empty()) return;
    std::error_code ec;
    // The error_code overload does not throw, and a file that is not there is no error, so signing
    // out twice is harmless.
    std::filesystem::remove(StateFile(folder, appName), ec);
}

using HttpAnswer = HostedBackendAnswer;

// One JSON POST to the backend's identity service.
HttpAnswer PostJson(const HostedBackendEndpoint& endpoint, const std::string& path, const std::string& body,
                    const std::string& apiKey, const std::atomic<bool>& cancelled) {
    return CallHostedBackend(endpoint, endpoint.baseUrl + path,
                             {"Content-Type: application/json", "Accept: application/json", "X-Api-Key: " + apiKey},
                             std::string_view(body), kMaxAnswerBytes, cancelled);
}

}  // namespace

// What the worker threads share with the instance; they keep it alive while they run.
struct HostedBackendAuth::State {
    // The name and options are set in the instance's constructor, before any worker starts, and
    // not changed afterwards, so workers read them without the mutex.
    std::string appName;
    HostedBackendOptions options;

    // Guards user and generation. It is not held during a network call, a file write or a
    // callback.
    mutable std::mutex mutex;
    std::optional<StoredUser> user;
    std::uint64_t generation = 0;  // changes with every sign-in and sign-out
    // Atomic because a running call reads it while the destructor sets it, without the mutex.
    std::atomic<bool> cancelled{false};

    HostedBackendWorkers workers;
};

namespace {

using UserResult = BackendTaskResult<HostedBackendUser>;
using TokenResult = BackendTaskResult<std::string>;

template <class T>
BackendTaskResult<T> Faulted(std::string error) {
    return {BackendTaskState::Faulted, T{}, std::move(error)};
}

// Why a call cannot start, or nothing when it can.
std::optional<std::string> Unusable(const HostedBackendEndpoint& endpoint, const std::string& appName,
                                    const HostedBackendOptions& options) {
    // The tests run from the endpoint to the app's options, and the first problem found is the one
    // reported. None of them needs the network, so a misconfigured app fails at once.
    if (endpoint.baseUrl.empty()) return "No hosted backend is configured: signing in is not possible.";
    if (!IsHttpsUrl(endpoint.baseUrl)) return "The hosted backend's address is not an HTTPS address: it is refused.";
    if (options.projectId.empty() || options.apiKey.empty()) {
        {
            std::lock_guard lock(Global().mutex);
            // The insert reports true only the first time a name is added, so the warning is
            // logged once per app while each call still gets the error text.
            if (Global().toldIncomplete.insert(appName).second)
                Engine::Debug::LogWarning("[HostedBackendAuth] The app \"" + appName +
                                          "\" has no project id or API key: it cannot sign in");
        }
        return "The app \"" + appName + "\" has no project id or API key: it cannot sign in.";
    }
    return std::nullopt;
}

// Reads a sign-in or refresh answer; an error text when the call failed.
// `sent` is the token the call carried: a server that echoes it in its error text does not get it
// into the caller's error (and from there into a log).
std::variant<StoredUser, std::string> ReadAnswer(const HttpAnswer& answer, const char* what, const std::string& sent) {
    const std::string prefix = std::string("The hosted backend's ") + what;
    if (!answer.transportOk) return prefix + " failed: " + answer.error + ".";
    // Redirects count as refusals too: a 302 ends here as "HTTP 302".
    if (answer.status < 200 || answer.status > 299) {
        std::string text = prefix + " was refused: HTTP " + std::to_string(answer.status);
        // Parsing without exceptions: a body that is not JSON gives a value that is no object, and
        // the error then carries just the status.
        const Json body = Json::parse(answer.body, nullptr, false);
        if (body.is_object()) {
            const auto error = body.find("error");
            if (error != body.end() && error->is_string()) {
                std::string told = error->get<std::string>();
                // The empty test comes first because an empty string is found at position 0 each
                // time and the loop would not end. With "abc" sent, "bad abc" becomes "bad ***".
                for (std::size_t at; !sent.empty() && (at = told.find(sent)) != std::string::npos;)
                    told.replace(at, sent.size(), "***");
                // Shortened after the masking: cutting first could leave part of a token at the
                // end, which the search for the whole token would miss.
                text += " (" + told.substr(0, 200) + ")";
            }
        }
        return text + ".";
    }
    const Json body = Json::parse(answer.body, nullptr, false);
    auto stored = ParseStored(body);
    if (!stored) return prefix + " answered with a malformed body.";
    // An hour is assumed when the answer gives no integer "expires_in".
    std::int64_t lifetime = 3600;
    if (const auto it = body.find("expires_in"); it != body.end() && it->is_number_integer())
        lifetime = it->get<std::int64_t>();
    // The relative lifetime becomes a point in time, replacing any "expires_at" in the answer:
    // received at 1000 with "expires_in" 600, the token expires at 1600.
    stored->expiresAt =
        std::chrono::duration_cast<std::chrono::seconds>(SystemClock::now().time_since_epoch()).count() + lifetime;
    return *stored;
}

}  // namespace

// ---- instances ----

std::shared_ptr<HostedBackendAuth> HostedBackendAuth::DefaultInstance() {
    return GetAuth(HostedBackendApp::DefaultInstance());
}

std::shared_ptr<HostedBackendAuth> HostedBackendAuth::GetAuth(const std::shared_ptr<HostedBackendApp>& app) {
    if (!app) return nullptr;
    std::lock_guard lock(Global().mutex);
    // A name seen for the first time gets an empty slot here. A filled slot is reused only for the
    // very same app object; the test below compares pointers, not options.
    auto& slot = Global().instances[app->Name()];
    // An app made again under the same name with other options gets an instance of its own; the
    // persisted user of the name stays its user.
    if (!slot || slot->app_ != app) {
        auto made = std::make_shared<HostedBackendAuth>(app);
        if (slot) {
            // A worker of the earlier instance may still be changing its user. The new instance is
            // not shared yet, so its own state needs no lock.
            std::lock_guard userLock(slot->state_->mutex);
            made->state_->user = slot->state_->user;
        } else {
            // The state file is read only when the name has no instance yet; after that the user
            // in memory is the one that counts.
            made->state_->user = LoadUser(Global().endpoint.stateFolder, app->Name());
        }
        slot = std::move(made);
    }
    return slot;
}

void HostedBackendAuth::Configure(HostedBackendEndpoint endpoint) {
    std::lock_guard lock(Global().mutex);
    Global().endpoint = std::move(endpoint);
}

HostedBackendEndpoint HostedBackendAuth::Endpoint() { return CurrentEndpoint(); }

void HostedBackendAuth::ResetForTesting() {
    std::map<std::string, std::shared_ptr<HostedBackendAuth>> instances;
    {
        // The instances are moved out under the lock but destroyed after it is released: their
        // destructors wait for workers, and a worker may itself need this mutex to read the
        // endpoint.
        std::lock_guard lock(Global().mutex);
        instances = std::move(Global().instances);
        Global().instances.clear();
        Global().endpoint = {};
        Global().toldIncomplete.clear();
    }
    instances.clear();  // each destructor cancels and joins its calls
}

HostedBackendAuth::HostedBackendAuth(std::shared_ptr<HostedBackendApp> ownerApp)
    : app_(std::move(ownerApp)), state_(std::make_shared<State>()) {
    // Without an app the options stay empty, so a sign-in ends Faulted in Unusable.
    if (app_) {
        state_->appName = app_->Name();
        state_->options = app_->Options();
    }
}

HostedBackendAuth::~HostedBackendAuth() {
    // Set before joining, so that calls in flight can end as cancelled instead of holding up the
    // join until their time limit.
    state_->cancelled = true;
    state_->workers.JoinAll();
}

namespace {

// Starts `work`, given the state, on a worker thread of its own.
template <class Work>
void StartWorker(const std::shared_ptr<HostedBackendAuth::State>& state, Work work) {
    // The worker owns a reference to the state, not to the instance, so the instance's destructor
    // can still run, cancel and join while calls are in flight.
    state->workers.Start([state, work = std::move(work)]() mutable { work(state); });
}

}  // namespace

std::optional<HostedBackendUser> HostedBackendAuth::CurrentUser() const {
    std::lock_guard lock(state_->mutex);
    if (!state_->user) return std::nullopt;
    // Copies out the id and the anonymous flag only; the tokens stay inside.
    return state_->user->user;
}

void HostedBackendAuth::SignOut() {
    {
        std::lock_guard lock(state_->mutex);
        state_->user.reset();
        // Makes a refresh that is already under way drop its answer instead of bringing the user
        // back.
        ++state_->generation;
    }
    // Done after the state's mutex is released, because CurrentEndpoint takes the registry's
    // mutex, which comes first in the lock order.
    ForgetUser(CurrentEndpoint().stateFolder, state_->appName);
}

namespace {

// A sign-in on the worker: the call, then, on success, the new user in memory and on disk.
void RunSignIn(const std::shared_ptr<HostedBackendAuth::State>& state, const std::string& path, const std::string& body,
               const char* what, const std::string& sent, const IHostedBackendAuth::UserCallback& done) {
    // Read once on the worker, so the call and the state file written after it belong to the same
    // endpoint.
    const HostedBackendEndpoint endpoint = CurrentEndpoint();
    UserResult result;
    if (auto problem = Unusable(endpoint, state->appName, state->options)) {
        result = Faulted<HostedBackendUser>(*problem);
    } else {
        const HttpAnswer answer = PostJson(endpoint, path, body, state->options.apiKey, state->cancelled);
        // Tested before ReadAnswer, which knows no cancelled outcome and would report a fault.
        if (answer.cancelled) {
            result = {BackendTaskState::Cancelled, {}, "The sign-in was cancelled."};
        } else {
            auto read = ReadAnswer(answer, what, sent);
            if (auto* error = std::get_if<std::string>(&read)) {
                result = Faulted<HostedBackendUser>(*error);
            } else {
                const StoredUser& stored = std::get<StoredUser>(read);
                {
                    // A refresh started for the previous user sees the new generation and leaves
                    // this user alone.
                    std::lock_guard lock(state->mutex);
                    state->user = stored;
                    ++state->generation;
                }
                // Written outside the mutex, so CurrentUser does not wait for the disk, and before
                // the callback, which therefore runs after both memory and file have been dealt
                // with.
                SaveUser(endpoint.stateFolder, state->appName, stored);
                result = {BackendTaskState::Completed, stored.user, {}};
            }
        }
    }
    // Runs with no mutex held, so the callback may call back into the instance, for example
    // CurrentUser or GetIdToken.
    if (done) done(std::move(result));
}

}  // namespace

void HostedBackendAuth::SignInAnonymously(UserCallback done) {
    // A project id "my app" gives "/identity/v1/projects/my%20app/signup-anonymous".
    const std::string path = "/identity/v1/projects/" + EscapeSegment(state_->options.projectId) + "/signup-anonymous";
    StartWorker(state_, [path, done = std::move(done)](const std::shared_ptr<State>& state) {
        RunSignIn(state, path, "{}", "anonymous sign-in", {}, done);
    });
}

void HostedBackendAuth::SignInWithCustomToken(std::string customToken, UserCallback done) {
    if (customToken.empty()) {
        // Never sent: an empty token would only be refused.
        StartWorker(state_, [done = std::move(done)](const std::shared_ptr<State>&) {
            // Reported from a worker like each other outcome, so the callback does not run inside
            // the caller's own call.
            if (done) done(Faulted<HostedBackendUser>("The custom token is empty."));
        });
        return;
    }
    const std::string path =
        "/identity/v1/projects/" + EscapeSegment(state_->options.projectId) + "/signin-custom-token";
    // Built through the JSON library so that quotes and backslashes in the token are escaped, and
    // before the token is moved into the worker, which keeps it for masking error texts.
    const std::string body = Json{{"token", customToken}}.dump();
    StartWorker(state_, [path, body, token = std::move(customToken),
                         done = std::move(done)](const std::shared_ptr<State>& state) {
        RunSignIn(state, path, body, "custom-token sign-in", token, done);
    });
}

void HostedBackendAuth::GetIdToken(bool forceRefresh, TokenCallback done) {
    StartWorker(state_, [forceRefresh, done = std::move(done)](const std::shared_ptr<State>& state) {
        // User and generation are copied under one lock, so they belong together; the generation
        // later shows whether the user changed during the call.
        std::optional<StoredUser> current;
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(state->mutex);
            current = state->user;
            generation = state->generation;
        }
        TokenResult result;
        // The cached token is used while its expiry lies more than 60 seconds ahead: one expiring
        // at 1600 is still returned at 1539 and refreshed from 1540 on.
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(SystemClock::now().time_since_epoch());
        if (!current) {
            result = Faulted<std::string>("There is no signed-in user.");
        } else if (!forceRefresh && current->expiresAt > (now + kTokenMargin).count()) {
            result = {BackendTaskState::Completed, current->idToken, {}};
        } else {
            const HostedBackendEndpoint endpoint = CurrentEndpoint();
            if (auto problem = Unusable(endpoint, state->appName, state->options)) {
                result = Faulted<std::string>(*problem);
            } else {
                const std::string path = "/identity/v1/projects/" + EscapeSegment(state->options.projectId) + "/token";
                const HttpAnswer answer =
                    PostJson(endpoint, path, Json{{"refresh_token", current->refreshToken}}.dump(),
                             state->options.apiKey, state->cancelled);
                if (answer.cancelled) {
                    result = {BackendTaskState::Cancelled, {}, "The token refresh was cancelled."};
                } else {
                    // The refresh token is what this call sent, so it is the text masked in a
                    // refusal.
                    auto read = ReadAnswer(answer, "token refresh", current->refreshToken);
                    if (auto* error = std::get_if<std::string>(&read)) {
                        result = Faulted<std::string>(*error);
                    } else {
                        StoredUser& fresh = std::get<StoredUser>(read);
                        // Stays false when the user was replaced or signed out during the call, or
                        // when the answer names another user id. With generation 4 at the start, a
                        // SignOut makes it 5 and the answer is dropped.
                        bool kept = false;
                        {
                            std::lock_guard lock(state->mutex);
                            // Only for the user it was asked for: a sign-in or sign-out meanwhile wins.
                            if (state->generation == generation && state->user &&
                                state->user->user.userId == fresh.user.userId) {
                                // Replaces the whole record, refresh token included. The
                                // generation stays as it is, since the user is the same, so a
                                // parallel refresh for that user can still be kept.
                                state->user = fresh;
                                kept = true;
                            }
                        }
                        if (kept) {
                            // Only a refresh that was kept reaches the file; a dropped one leaves
                            // both memory and disk as the later sign-in or sign-out set them.
                            SaveUser(endpoint.stateFolder, state->appName, fresh);
                            result = {BackendTaskState::Completed, fresh.idToken, {}};
                        } else {
                            result = Faulted<std::string>("The user changed while its token was refreshed.");
                        }
                    }
                }
            }
        }
        // Each branch above has set the result by now, so a non-empty callback is called once,
        // with no mutex held.
        if (done) done(std::move(result));
    });
}

}  // namespace Platform

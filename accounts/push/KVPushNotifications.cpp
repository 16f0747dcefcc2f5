/*
 * Registers the device's push token with the server for the current game user. A new token or a
 * change of user leads to SendCurrentTokenToPushServer, which skips what is already registered and
 * otherwise starts a numbered attempt. RegisterTokenRequest then fetches an id token and posts the
 * push token, hopping through the main loop dispatcher before each step. A failure goes to
 * OnRegistrationFailed, which schedules the same attempt again with a longer wait; a success is
 * saved to PlayerPrefs. Callbacks hold the object weakly and compare the attempt number, so an
 * outdated chain ends by itself.
 */
#include "accounts/push/KVPushNotifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "accounts/IAuthProvider.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/app/BuildConfig.h"
#include "framework/async/MainLoopDispatcher.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/log/LogManagement.h"
#include "framework/net/WebRequests.h"
#include "framework/time/KVStopWatch.h"
#include "framework/time/KVTimer.h"
#include "framework/util/TextFormat.h"
#include "platform/push/KVPushNotificationsDummy.h"

namespace KVKit::PushNotifications {

namespace {

constexpr const char* SOURCE = "KVPushNotifications";

void Log(const std::string& message) { LogManagement::LogInfo(SOURCE, message); }

std::shared_ptr<ITimer> RunOnFrameworkTimers(float seconds, std::function<void()> callback) {
    return KVTimer::RunWithDelay(seconds, std::move(callback), 1);
}

// "title" or "detail" of an error body; empty when the body is not such an object.
std::string ErrorMember(const nlohmann::json& body, const char* name) {
    if (!body.is_object()) return {};
    const auto it = body.find(name);
    if (it == body.end()) return {};
    // A string is returned without its quotes; another type is returned as JSON text, so a number
    // 404 reads as "404".
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

KVPushNotifications::KVPushNotifications(std::shared_ptr<Platform::IPushNotificationsProvider> provider,
                                         std::shared_ptr<Quintara::Accounts::IAuthProvider> auth,
                                         RetryScheduler retryScheduler)
    : notificationProvider(std::move(provider)),
      authProvider(std::move(auth)),
      retryScheduler_(retryScheduler ? std::move(retryScheduler) : RetryScheduler(RunOnFrameworkTimers)) {
    // The members are checked, not the parameters, because those have already been moved from.
    if (!notificationProvider) throw ArgumentNullException("notificationProvider");
    if (!authProvider) throw ArgumentNullException("authProvider");
}

void KVPushNotifications::Initialize() {
    // The saved values come first, so that a token arriving during start-up is compared with the
    // last registration and is not needlessly sent again.
    currentToken = Engine::PlayerPrefs::GetString(CURRENT_TOKEN_KEY);
    tokenBeingSent = Engine::PlayerPrefs::GetString(TOKEN_BEING_SENT_KEY);
    lastSentToken = Engine::PlayerPrefs::GetString(LAST_SENT_TOKEN_KEY);
    lastGameUserId = Engine::PlayerPrefs::GetString(LAST_GAME_USER_ID_KEY);
    // This needs the object to be owned by a shared_ptr; otherwise the weak pointer is empty and
    // the callbacks below do nothing.
    std::weak_ptr<KVPushNotifications> weak = weak_from_this();
    tokenListener_ = notificationProvider->AddTokenReceived([weak](const std::string& token) {
        if (auto self = weak.lock()) self->OnTokenReceived(token);
    });
    // Called after the listener is added, so a token delivered during the provider's own
    // initialization is not missed.
    notificationProvider->Initialize();
    auto changed = [weak] {
        if (auto self = weak.lock()) self->OnGameUserIdChanged();
    };
    loggedInListener_ = authProvider->AddLoggedIntoGameAuth(changed);
    loggedOffListener_ = authProvider->AddLoggedOffFromGameAuth(changed);
}

void KVPushNotifications::Shutdown() {
    notificationProvider->RemoveTokenReceived(tokenListener_);
    CancelRetry();
}

void KVPushNotifications::OnTokenReceived(const std::string& token) {
    currentToken = token;
    Log("FCM token received.");
    SendCurrentTokenToPushServer();
}

// Login and logoff both come here; with no user id after a logoff, the send stops at its first
// check.
void KVPushNotifications::OnGameUserIdChanged() { SendCurrentTokenToPushServer(); }

bool KVPushNotifications::RetryPending() const { return retry_ && retry_->IsActive(); }

void KVPushNotifications::SendCurrentTokenToPushServer() {
    const std::string gameUserId = authProvider->GetGameUserId();
    if (gameUserId.empty()) return;
    if (currentToken.empty()) return;  // nothing to register yet
    // The duplicate check holds only for the user registered last. If token T was registered for
    // user A and user B logs in, T is sent again for B; for A, a T that is registered, on its way
    // or waiting for a retry is left alone.
    if (gameUserId == lastGameUserId) {
        Log("Registering notification token.");
        if (currentToken == lastSentToken || currentToken == tokenBeingSent) {
            Log("FCM token already registered.");
            return;
        }
    }
    // A fresh registration: any earlier one's answer and retry no longer count.
    CancelRetry();
    retryWait_ = RETRY_FIRST_WAIT;
    // Raising the number makes the callbacks of earlier registrations stop at their next check.
    // Retries keep the number, since they continue the same registration.
    ++attempt_;
    tokenBeingSent = currentToken;
    RegisterTokenRequest(gameUserId);
}

// The user id is carried by value through the whole chain, so a success is recorded for the user
// it was started for, even if another has logged in since.
void KVPushNotifications::RegisterTokenRequest(const std::string& gameUserId) {
    Log("Registering FCM token in Push Server.");
    std::weak_ptr<KVPushNotifications> weak = weak_from_this();
    const int attempt = attempt_;
    MainLoopDispatcher::Enqueue([weak, attempt, gameUserId] {
        auto self = weak.lock();
        // Checked again in each callback, because a newer registration can start during any of
        // these hops.
        if (!self || attempt != self->attempt_) return;
        self->authProvider->GetGameIdToken(
            [weak, attempt, gameUserId](const Quintara::Accounts::KVAuthResult& result) {
                auto owner = weak.lock();
                if (!owner || attempt != owner->attempt_) return;
                if (!result.Success) {
                    LogManagement::LogError(SOURCE, "Error to get auth user token: " + result.Message);
                    owner->OnRegistrationFailed();
                    return;
                }
                // Read only now, so the newest token is posted. This copy is also what the success
                // branch records, as currentToken can change while the request runs.
                const std::string posted = owner->currentToken;
                if (posted.empty()) return;
                auto headers = WebRequests::baseHeader;
                headers.push_back({GAME_USER_ID_TOKEN_HEADER, result.Token});
                const std::string body = nlohmann::json{{"firebase_token", posted}}.dump();
                MainLoopDispatcher::Enqueue([weak, attempt, gameUserId, posted, headers, body] {
                    auto poster = weak.lock();
                    // The last check before the request goes out; a chain replaced while it was
                    // queued posts nothing.
                    if (!poster || attempt != poster->attempt_) return;
                    try {
                        WebRequests::PostRequestKVServer(
                            REGISTER_TOKEN_PATH, body, headers,
                            [weak, attempt, gameUserId, posted](Engine::HttpRequest& request) {
                                auto answered = weak.lock();
                                if (!answered || attempt != answered->attempt_) return;
                                if (!WebRequests::HasError(request)) {
                                    Log("Register token successful.");
                                    answered->lastGameUserId = gameUserId;
                                    answered->lastSentToken = posted;
                                    answered->tokenBeingSent.clear();
                                    answered->retryWait_ = RETRY_FIRST_WAIT;
                                    // Saving happens only after a success, so a restart after a
                                    // failed registration still finds the previous one and sends
                                    // the token again.
                                    answered->Persist();
                                    // A token that arrived while this one was on its way goes next.
                                    if (answered->currentToken != posted) answered->SendCurrentTokenToPushServer();
                                    return;
                                }
                                const auto& answer = request.Result();
                                // With exceptions turned off, a body that is not JSON gives a
                                // discarded value, for which ErrorMember returns empty text. A
                                // plain-text error page therefore still gets its status logged and
                                // its retry scheduled.
                                const auto parsed = nlohmann::json::parse(answer.body, nullptr, false);
                                LogManagement::LogError(
                                    SOURCE,
                                    TextFormat::Format("Error in request.\nStatus: {0}\nTitle: {1}\nDetail: {2}",
                                                       static_cast<long long>(answer.statusCode),
                                                       ErrorMember(parsed, "title"), ErrorMember(parsed, "detail")));
                                answered->OnRegistrationFailed();
                            },
                            BuildConfig::Get().IsServerDevEnvironment(), REQUEST_TIMEOUT);
                    } catch (const std::exception& e) {
                        // No request went out (a header the transport refuses, no build configuration).
                        LogManagement::LogError(SOURCE, std::string("Register token not sent: ") + e.what());
                        poster->OnRegistrationFailed();
                    }
                });
            },
            Quintara::Accounts::Providers::Firebase);
    });
}

void KVPushNotifications::OnRegistrationFailed() {
    // The present wait is used for this retry and doubled for the one after, up to RETRY_MAX_WAIT:
    // a wait of w is followed by 2w, then 4w. A success or a fresh registration goes back to
    // RETRY_FIRST_WAIT.
    const float wait = retryWait_;
    retryWait_ = std::min(retryWait_ * 2.0f, RETRY_MAX_WAIT);
    std::weak_ptr<KVPushNotifications> weak = weak_from_this();
    const int attempt = attempt_;
    retry_ = retryScheduler_(wait, [weak, attempt] {
        auto self = weak.lock();
        if (!self || attempt != self->attempt_) return;
        self->retry_.reset();
        // User and token are read again when the timer fires, as either may have changed during
        // the wait. With one of them empty the retry ends, and the next token or login event has
        // to start a new registration.
        const std::string gameUserId = self->authProvider->GetGameUserId();
        if (gameUserId.empty() || self->currentToken.empty()) return;
        self->tokenBeingSent = self->currentToken;
        self->RegisterTokenRequest(gameUserId);
    });
}

// Stopping the timer and dropping the handle lets RetryPending report false at once; calling this
// with no retry pending is harmless.
void KVPushNotifications::CancelRetry() {
    if (retry_) retry_->Stop();
    retry_.reset();
}

void KVPushNotifications::Persist() {
    Engine::PlayerPrefs::SetString(CURRENT_TOKEN_KEY, currentToken);
    Engine::PlayerPrefs::SetString(TOKEN_BEING_SENT_KEY, tokenBeingSent);
    Engine::PlayerPrefs::SetString(LAST_SENT_TOKEN_KEY, lastSentToken);
    Engine::PlayerPrefs::SetString(LAST_GAME_USER_ID_KEY, lastGameUserId);
}

std::shared_ptr<KVPushNotifications> KVPushNotificationsFactory::Create(
    std::shared_ptr<Quintara::Accounts::IAuthProvider> authProvider) {
    // Uses the dummy provider and passes no scheduler, so retries run on KVTimer. The caller still
    // has to call Initialize, which loads the saved tokens and subscribes to the events.
    return std::make_shared<KVPushNotifications>(std::make_shared<Platform::KVPushNotificationsDummy>(),
                                                 std::move(authProvider));
}

}  // namespace KVKit::PushNotifications

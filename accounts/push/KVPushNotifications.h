#pragma once
#include <functional>
#include <memory>
#include <string>

#include "framework/app/IKVAppComponent.h"

namespace Platform {
class IPushNotificationsProvider;
}

namespace KVKit {
class ITimer;
}

namespace Quintara::Accounts {
class IAuthProvider;
}

namespace KVKit::PushNotifications {

// Registers the device's push token with the game-services backend for the logged-in game user,
// again whenever the token or the game user changes. A token is never written to the log, an
// empty one is never posted, and a registration that fails is tried again after a wait that
// doubles from RETRY_FIRST_WAIT up to RETRY_MAX_WAIT seconds, until it succeeds or a new token or
// game user starts a fresh one. Main thread only.
class KVPushNotifications : public IKVAppComponent, public std::enable_shared_from_this<KVPushNotifications> {
public:
    static constexpr const char* REGISTER_TOKEN_PATH = "/push/v2/user/me/register-token";
    static constexpr const char* GAME_USER_ID_TOKEN_HEADER = "X-Veltro-Game-User-Id-Token";
    static constexpr const char* CURRENT_TOKEN_KEY = "KVPushNotificationCurrentToken";
    static constexpr const char* TOKEN_BEING_SENT_KEY = "KVPushNotificationTokenBeingSent";
    static constexpr const char* LAST_SENT_TOKEN_KEY = "KVPushNotificationLastSentToken";
    static constexpr const char* LAST_GAME_USER_ID_KEY = "KVPushNotificationLastGameUserId";
    static constexpr int REQUEST_TIMEOUT = 30;
    static constexpr float RETRY_FIRST_WAIT = 5.0f;
    static constexpr float RETRY_MAX_WAIT = 300.0f;

    // Starts a one-shot timer that calls back after `seconds` of real time; the default runs on
    // the framework's timers.
    using RetryScheduler = std::function<std::shared_ptr<ITimer>(float seconds, std::function<void()> callback)>;

    // Throws ArgumentNullException "notificationProvider" or "authProvider".
    KVPushNotifications(std::shared_ptr<Platform::IPushNotificationsProvider> provider,
                        std::shared_ptr<Quintara::Accounts::IAuthProvider> auth, RetryScheduler retryScheduler = {});

    void Initialize() override;
    void Shutdown() override;
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return true; }

    void OnTokenReceived(const std::string& token);
    void OnGameUserIdChanged();

    std::string currentToken;
    std::string tokenBeingSent;
    std::string lastSentToken;
    std::string lastGameUserId;

    // The wait before the next retry, in seconds (RETRY_FIRST_WAIT after a success or a fresh start).
    float NextRetryWait() const { return retryWait_; }
    bool RetryPending() const;

private:
    void SendCurrentTokenToPushServer();
    void RegisterTokenRequest(const std::string& gameUserId);
    void OnRegistrationFailed();
    void CancelRetry();
    void Persist();

    std::shared_ptr<Platform::IPushNotificationsProvider> notificationProvider;
    std::shared_ptr<Quintara::Accounts::IAuthProvider> authProvider;
    RetryScheduler retryScheduler_;
    std::shared_ptr<ITimer> retry_;
    float retryWait_ = RETRY_FIRST_WAIT;
    // Bumped by every fresh send, so an answer or retry of an earlier one is dropped.
    int attempt_ = 0;
    int tokenListener_ = 0;
    int loggedInListener_ = 0;
    int loggedOffListener_ = 0;
};

// The module over the provider of this build (the dummy one) and the authentication module.
class KVPushNotificationsFactory {
public:
    static std::shared_ptr<KVPushNotifications> Create(std::shared_ptr<Quintara::Accounts::IAuthProvider> authProvider);
};

}  // namespace KVKit::PushNotifications

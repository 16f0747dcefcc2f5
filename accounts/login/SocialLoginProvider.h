#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "accounts/IKVLogin.h"
#include "accounts/login/ISocialLoginProvider.h"

namespace Quintara::Login {

// The game's login service over the framework's login module: one login or logout at a time, each
// waited for (polling every 100 ms) up to a time limit. Main thread only.
class SocialLoginProvider : public ISocialLoginProvider {
public:
    static constexpr const char* ALREADY_PROCESSING_ERROR = "There is already a login process running";
    static constexpr const char* TIMED_OUT_ERROR = "[SocialLoginProvider] The login module did not answer in time";
    static constexpr int POLL_MILLISECONDS = 100;
    // A provider login may wait for the player in the provider's own dialog.
    static constexpr double DEFAULT_TIME_LIMIT = 120.0;

    using LoginModule = std::function<std::shared_ptr<Accounts::IKVLogin>()>;

    // Over KVApp's login module.
    SocialLoginProvider();
    // Over another login module (tests).
    explicit SocialLoginProvider(LoginModule loginModule, double timeLimitSeconds = DEFAULT_TIME_LIMIT);

    bool IsValidIOSVersion() const override;
    std::optional<Accounts::Providers> LoggedInProvider() const override { return state_->LoggedInProvider; }
    void SetLoggedInProvider(std::optional<Accounts::Providers> provider) override {
        state_->LoggedInProvider = provider;
    }
    KVKit::Task<bool> FacebookLogin() override;
    KVKit::Task<bool> FacebookLogout() override;
    KVKit::Task<bool> AppleLogin() override;
    KVKit::Task<bool> AppleLogout() override;
    KVKit::Task<bool> Logout() override;
    // False in this edition; with CloudSaveSwitch on, the outcome of the last finished login.
    bool IsLoggedIn() const override;
    std::optional<std::string> GetUserName() const override { return std::nullopt; }

    void Dispose() {}
    void SendFacebookLoginAnalytics() {}
    bool Processing() const { return state_->processing; }

    // Shared with the waits, which may outlive the service.
    struct State {
        std::optional<Accounts::Providers> LoggedInProvider;
        bool processing = false;
        bool loggedIn = false;
        int attempt = 0;
        LoginModule loginModule;
        double timeLimit = DEFAULT_TIME_LIMIT;
    };

private:
    static KVKit::Task<bool> Run(const std::shared_ptr<State>& state, bool login, Accounts::Providers provider);
    static KVKit::Task<bool> Wait(std::shared_ptr<State> state, bool login, double deadline);
    static void OnLogin(State& state, bool success, Accounts::Providers provider);
    static void OnLogout(State& state, bool success);

    std::shared_ptr<State> state_;
};

}  // namespace Quintara::Login

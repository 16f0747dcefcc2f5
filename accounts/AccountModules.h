#pragma once
#include <functional>
#include <memory>
#include <string>

#include "accounts/ICloudSaveServices.h"
#include "accounts/auth/IBackendAuth.h"
#include "accounts/auth/KVAuth.h"
#include "accounts/cloudsave/ICloudStorage.h"
#include "accounts/kvlogin/KVLogin.h"
#include "accounts/social/KVSocial.h"
#include "framework/analytics/IAnalytics.h"
#include "framework/analytics/IUserPropertyManager.h"
#include "framework/app/KVArguments.h"
#include "platform/social/ISocialSdk.h"

namespace Quintara::Accounts {

// Builds the framework's three account modules (authentication, social network, login) over this
// system's platforms, for the framework's module creation, and connects the analytics user-id
// setter to them. Main thread.
class AccountModules {
public:
    // The hosted backend the authentication module signs in at: its client unless a test gives
    // another; empty functions: there is none, and every sign-in fails at once saying so.
    static void SetBackendAuthSource(BackendAuthSource source) { backendSource_ = std::move(source); }
    // The social network's SDK; null: this system's (which has no social network).
    static void SetSocialSdk(std::shared_ptr<Platform::Social::ISocialSdk> sdk) { socialSdk_ = std::move(sdk); }

    static std::shared_ptr<KVAuth> CreateAuth();
    static std::shared_ptr<KVSocial> CreateSocial(std::shared_ptr<KVKit::IAnalytics> analytics,
                                                  std::shared_ptr<KVKit::IUserPropertyManager> userProperties);
    // Over the authentication and social modules KVApp holds; throws ArgumentNullException when
    // one of them is not the real module.
    static std::shared_ptr<KVLogin> CreateLogin(std::shared_ptr<KVKit::IAnalytics> analytics);
    // The cloud storage over the authentication module KVApp holds (with the arguments' retry limits).
    static std::shared_ptr<ICloudStorage> CreateCloudStorage(const KVKit::KVArguments& arguments);
    // The cloud-save services over KVApp's cloud storage and save archive and the arguments' game
    // save manager; enabled at once when CloudSaveSwitch is on. Throws ArgumentNullException when a
    // collaborator is missing.
    static std::shared_ptr<ICloudSaveServices> CreateCloudSave(const KVKit::KVArguments& arguments);
    // The cloud-save services the login module tells the game user id: KVApp's, or (where they
    // could not be built) ones that are never enabled.
    static std::shared_ptr<ICloudSaveServices> CloudSaveServices();

    // The analytics user-id setter reads the game user id from the authentication module, logs
    // the game user out through the login module and retries the anonymous login; the setter's
    // user property goes to setUserProperty (may be empty).
    static void ConnectInfoSetter(std::function<void(const std::string&, const std::string&)> setUserProperty);
    // Once per login module: when the game user is not an anonymous one, LoginWrapper::OnLogin
    // hears every later login result.
    static void ListenToLoginsUnlessAnonymous();

    static void ResetForTesting();

private:
    static std::shared_ptr<Platform::Social::ISocialSdk> Sdk();

    static inline BackendAuthSource backendSource_ = HostedBackendAuthSource();
    static inline std::shared_ptr<Platform::Social::ISocialSdk> socialSdk_;
    static inline std::shared_ptr<DisabledCloudSaveServices> disabledCloudSave_;
    static inline std::weak_ptr<IKVLogin> listenedLogin_;
};

}  // namespace Quintara::Accounts

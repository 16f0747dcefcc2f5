/*
 * Wires the account modules together, taking collaborators that already exist from KVApp. That
 * fixes an order: authentication comes before cloud storage and login, cloud storage and the save
 * archive before cloud save, and social and cloud save before login. The social and login modules
 * share one SDK object. The analytics hooks look their modules up when they run, so they follow a
 * module that KVApp replaces later.
 */
#include "accounts/AccountModules.h"

#include "accounts/cloudsave/CloudSaveServices.h"
#include "accounts/cloudsave/CloudSaveSwitch.h"
#include "accounts/cloudsave/FirebaseCloudStorage.h"
#include "accounts/login/LoginWrapper.h"
#include "accounts/login/UserIdTriesCount.h"
#include "accounts/social/SocialAnalytics.h"
#include "framework/app/InfoSetter.h"
#include "framework/app/KVApp.h"
#include "persistence/savearchive/SaveFileEncoder.h"
#include "platform/crash/CrashReporter.h"

namespace Quintara::Accounts {
namespace {

// Callers that use the result themselves check it for null first; the factory methods pass it on
// as it is.
template <class I>
std::shared_ptr<I> Module(const std::shared_ptr<KVKit::IKVAppComponent>& module) {
    return KVKit::KVApp::ModuleAs<I>(module);
}

}  // namespace

std::shared_ptr<Platform::Social::ISocialSdk> AccountModules::Sdk() {
    // Created on first use and then kept, so CreateSocial and CreateLogin work on the same SDK.
    // One given through SetSocialSdk counts only for modules built after it.
    if (!socialSdk_) socialSdk_ = Platform::Social::CreateSocialSdk();
    return socialSdk_;
}

std::shared_ptr<ICloudStorage> AccountModules::CreateCloudStorage(const KVKit::KVArguments& arguments) {
    return CloudStorageFactory::Create(Module<IAuthProvider>(KVKit::KVApp::Auth), arguments.CloudStorageCustomParams);
}

std::shared_ptr<ICloudSaveServices> AccountModules::CreateCloudSave(const KVKit::KVArguments& arguments) {
    auto services = CloudSaveFactory::Create(arguments.GameSaveManager, KVKit::KVApp::CloudStorage,
                                             Module<Persistence::ISaveArchive>(KVKit::KVApp::SaveArchive),
                                             std::make_shared<Persistence::SaveFileEncoder>());
    // With the switch off the services are still returned, but refuse transfers until someone
    // calls EnableServices.
    if (CloudSaveSwitch::IsOn()) services->EnableServices();
    return services;
}

std::shared_ptr<ICloudSaveServices> AccountModules::CloudSaveServices() {
    if (KVKit::KVApp::CloudSave) return KVKit::KVApp::CloudSave;
    // The fallback is kept so that repeated calls give the same object, and with it the user id it
    // was last told.
    if (!disabledCloudSave_) disabledCloudSave_ = std::make_shared<DisabledCloudSaveServices>();
    return disabledCloudSave_;
}

std::shared_ptr<KVAuth> AccountModules::CreateAuth() { return KVAuthFactory::Create(backendSource_); }

std::shared_ptr<KVSocial> AccountModules::CreateSocial(std::shared_ptr<KVKit::IAnalytics> analytics,
                                                       std::shared_ptr<KVKit::IUserPropertyManager> userProperties) {
    return KVSocialFactory::Create(std::make_shared<SocialAnalytics>(std::move(analytics)), Sdk(),
                                   std::move(userProperties));
}

std::shared_ptr<KVLogin> AccountModules::CreateLogin(std::shared_ptr<KVKit::IAnalytics> analytics) {
    // CloudSaveServices() is evaluated here, once: if KVApp holds no cloud save yet, this login
    // module is handed the disabled fallback.
    return std::make_shared<KVLogin>(
        Module<IAuthProvider>(KVKit::KVApp::Auth), Module<ISocialNetwork>(KVKit::KVApp::Social), CloudSaveServices(),
        std::make_shared<SocialAnalytics>(std::move(analytics)), std::make_shared<AppleSignInBridge>(), Sdk());
}

void AccountModules::ConnectInfoSetter(std::function<void(const std::string&, const std::string&)> setUserProperty) {
    KVKit::InfoSetter::Services services;
    services.GameUserId = [] {
        auto auth = Module<IAuthProvider>(KVKit::KVApp::Auth);
        return auth ? auth->GetGameUserId() : std::string();
    };
    services.IsLoggedIntoSocial = [] {
        auto login = Module<IKVLogin>(KVKit::KVApp::Login);
        return login && login->IsLoggedIntoSocial();
    };
    services.LogoutBackendUser = [](std::function<void()> finished) {
        auto login = Module<IKVLogin>(KVKit::KVApp::Login);
        if (!login) {
            // Without a login module there is nothing to wait for, so the caller is released at
            // once.
            if (finished) finished();
            return;
        }
        // The outcome is dropped on purpose of the signature: finished takes no arguments and runs
        // after a failed logout too. With KVLoginPlaceholder, for example, the callback gets false
        // and finished still runs.
        login->Logout(
            [finished](bool, const std::string&, Providers) {
                if (finished) finished();
            },
            Providers::Firebase);
    };
    services.RetryableLogin = [] { Login::LoginWrapper::FirebaseRetryableLogin(); };
    services.AddTry = [] { Login::UserIdTriesCount::Instance().AddTry(); };
    services.ResetTries = [] { Login::UserIdTriesCount::Instance().Reset(); };
    services.SetUserProperty = std::move(setUserProperty);
    services.SetCrashReportUserId = [](const std::string& userId) { Platform::CrashReporter::SetUserId(userId); };
    services.SetCrashReportCustomKey = [](const std::string& key, const std::string& value) {
        Platform::CrashReporter::SetCustomKey(key, value);
    };
    KVKit::InfoSetter::SetServices(std::move(services));
}

void AccountModules::ListenToLoginsUnlessAnonymous() {
    auto login = Module<IKVLogin>(KVKit::KVApp::Login);
    auto auth = Module<IAuthProvider>(KVKit::KVApp::Auth);
    // An anonymous user leaves before anything is recorded, so a later call can still subscribe
    // once the user has changed.
    if (!login || !auth || auth->IsAnonymous()) return;
    // login is not null here, so an expired weak pointer, which locks to null, cannot match and a
    // new module gets its own subscription. Holding it weakly keeps an old module from living on.
    if (listenedLogin_.lock() == login) return;
    listenedLogin_ = login;
    login->AddOnLogin(&Login::LoginWrapper::OnLogin);
}

// Touches only this class's own state: KVApp's modules, the InfoSetter services and a listener
// already added stay as they are.
void AccountModules::ResetForTesting() {
    backendSource_ = HostedBackendAuthSource();
    socialSdk_ = nullptr;
    disabledCloudSave_ = nullptr;
    listenedLogin_.reset();
}

}  // namespace Quintara::Accounts

#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "framework/app/IKVAppComponent.h"
#include "framework/net/IWebRequests.h"
#include "framework/privacy/IPrivacyPolicy.h"
#include "framework/privacy/IPrivacyPolicyAnalytics.h"
#include "framework/privacy/IPrivacyPolicyCustomUrl.h"
#include "framework/privacy/IUserConsentSolver.h"
#include "framework/privacy/UserConsentState.h"
#include "framework/util/IKVJsonStore.h"

namespace KVKit {

class KVStopWatch;

// The framework's privacy module: keeps the player's consent in the serialized-object store,
// opens the privacy-policy and terms-of-service pages with the system's handler and reports
// both. At start it asks the consent solver, when there is one and no answer is stored, and
// counts as initialised once the solver has settled, or once CONSENT_TIME_LIMIT_SECONDS have
// passed, so an answer that never comes cannot hold up the framework's start.
class PrivacyPolicy : public IKVAppComponent, public IPrivacyPolicy {
public:
    static constexpr const char* CONSENT_STATE_KEY = "_KV_PrivacyPolicyConsentState";
    static constexpr const char* DEFAULT_PRIVACY_POLICY_URL = "https://www.kvstudio.games/privacy-policy";
    static constexpr const char* DEFAULT_TERMS_OF_SERVICE_URL = "https://www.kvstudio.games/terms-of-service";
    static constexpr float CONSENT_TIME_LIMIT_SECONDS = 20.0f;

    // serializer, analytics and webUtils are required (ArgumentNullException naming them); the
    // solver and the custom links may be null.
    PrivacyPolicy(std::shared_ptr<IUserConsentSolver> consentSolver, std::shared_ptr<IKVJsonStore> serializer,
                  std::shared_ptr<IPrivacyPolicyAnalytics> analytics, std::shared_ptr<IWebRequests> webUtils,
                  std::shared_ptr<IPrivacyPolicyCustomUrl> customUrl);
    ~PrivacyPolicy() override;

    bool HasConsented() const override { return consentState_ == UserConsentState::Accepted; }
    void SetConsent(bool agree) override;
    bool OpenPrivacyPolicy() override;
    bool OpenTermsOfService() override;
    UserConsentState ConsentState() const { return consentState_; }

    void Initialize() override;
    void Shutdown() override;
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return initialized_->load(); }

private:
    UserConsentState LoadState();
    bool OpenPage(const std::string& link);
    void StopTimeLimit();

    std::shared_ptr<IUserConsentSolver> userConsentSolver_;
    std::shared_ptr<IKVJsonStore> serializer_;
    std::shared_ptr<IPrivacyPolicyAnalytics> analytics_;
    std::shared_ptr<IWebRequests> webRequests_;
    std::shared_ptr<IPrivacyPolicyCustomUrl> privacyPolicyCustomUrl_;
    UserConsentState consentState_ = UserConsentState::NotAnswered;
    // Shared with the solver's continuation and the time limit, which may outlive a run.
    std::shared_ptr<std::atomic<bool>> initialized_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<KVStopWatch> timeLimit_;
};

}  // namespace KVKit

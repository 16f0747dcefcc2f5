#pragma once
#include <memory>

#include "framework/analytics/IAnalytics.h"
#include "framework/privacy/IPrivacyPolicyAnalytics.h"

namespace KVKit {

// The privacy module's events on the analytics facade.
class PrivacyPolicyAnalytics : public IPrivacyPolicyAnalytics {
public:
    static constexpr const char* CONSENT_CHANGED_EVENT = "kv_privacy_consent_changed";
    static constexpr const char* TERMS_OPENED_EVENT = "kv_opened_tos";
    static constexpr const char* PRIVACY_OPENED_EVENT = "kv_opened_pp";

    // A null sink is rejected (ArgumentNullException "analytics").
    explicit PrivacyPolicyAnalytics(std::shared_ptr<IAnalytics> sink);

    // "new_status" 1 for Accepted, else 0; "previous_status" likewise, only when there was an
    // answer before. A new state of NotAnswered is rejected (ArgumentException) and sends nothing.
    void LogPrivacyConsentChanged(UserConsentState previousStatus, UserConsentState newStatus) override;
    void LogTermsOfServiceOpened() override;
    void LogPrivacyPolicyOpened() override;

private:
    std::shared_ptr<IAnalytics> analytics_;
};

}  // namespace KVKit

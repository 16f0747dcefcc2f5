/*
 * Turns privacy actions into named events and passes them to the analytics sink given at
 * construction. Answers travel as 1 for Accepted and 0 for Declined, while page openings carry no
 * parameters.
 */
#include "framework/privacy/PrivacyPolicyAnalytics.h"

#include <vector>

#include "framework/errors/ArgumentException.h"
#include "framework/errors/ArgumentNullException.h"

namespace KVKit {

PrivacyPolicyAnalytics::PrivacyPolicyAnalytics(std::shared_ptr<IAnalytics> sink) : analytics_(std::move(sink)) {
    if (!analytics_) throw ArgumentNullException("analytics");
}

void PrivacyPolicyAnalytics::LogPrivacyConsentChanged(UserConsentState previousStatus, UserConsentState newStatus) {
    if (newStatus == UserConsentState::NotAnswered)
        throw ArgumentException("newStatus can not be NotAnswered.", "newStatus");
    std::vector<AnalyticsParameter> parameters{{"new_status", newStatus == UserConsentState::Accepted ? 1 : 0}};
    // A first answer has no earlier one to report. Going from Accepted to Declined sends
    // new_status 0 and previous_status 1.
    if (previousStatus != UserConsentState::NotAnswered)
        parameters.emplace_back("previous_status", previousStatus == UserConsentState::Accepted ? 1 : 0);
    analytics_->SendEvent(CONSENT_CHANGED_EVENT, parameters);
}

void PrivacyPolicyAnalytics::LogTermsOfServiceOpened() { analytics_->SendEvent(TERMS_OPENED_EVENT, {}); }

void PrivacyPolicyAnalytics::LogPrivacyPolicyOpened() { analytics_->SendEvent(PRIVACY_OPENED_EVENT, {}); }

}  // namespace KVKit

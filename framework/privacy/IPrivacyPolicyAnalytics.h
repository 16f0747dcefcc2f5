/*
 * Reports consent answers and openings of the legal pages, so the privacy module need not know how
 * events are sent.
 */
#pragma once
#include "framework/privacy/UserConsentState.h"

namespace KVKit {

class IPrivacyPolicyAnalytics {
public:
    virtual ~IPrivacyPolicyAnalytics() = default;
    virtual void LogPrivacyConsentChanged(UserConsentState previousStatus, UserConsentState newStatus) = 0;
    virtual void LogTermsOfServiceOpened() = 0;
    virtual void LogPrivacyPolicyOpened() = 0;
};

}  // namespace KVKit

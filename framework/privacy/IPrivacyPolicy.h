#pragma once

namespace KVKit {

// The player's consent and the legal pages, reached as KVApp::PrivacyPolicy.
class IPrivacyPolicy {
public:
    virtual ~IPrivacyPolicy() = default;
    // True exactly when the stored answer is Accepted.
    virtual bool HasConsented() const = 0;
    // Records an answer (also one equal to the stored answer): stored, logged and reported.
    virtual void SetConsent(bool agree) = 0;
    // Open the page with the system's handler; false when it could not be opened.
    virtual bool OpenPrivacyPolicy() = 0;
    virtual bool OpenTermsOfService() = 0;
};

}  // namespace KVKit

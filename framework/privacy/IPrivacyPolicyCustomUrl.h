#pragma once
#include <string>

namespace KVKit {

// Links that replace the studio's default legal pages. A link may hold {0} (the app's package
// identifier) and {1} (the name of the device's system language).
class IPrivacyPolicyCustomUrl {
public:
    virtual ~IPrivacyPolicyCustomUrl() = default;
    virtual std::string CHILDREN_PRIVACY_POLICY_URL() const = 0;
    virtual std::string PRIVACY_POLICY_URL() const = 0;
    virtual std::string TERMS_OF_SERVICE_URL() const = 0;
};

}  // namespace KVKit

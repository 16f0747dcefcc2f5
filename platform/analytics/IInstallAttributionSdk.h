#pragma once
#include <string>

namespace Platform {

// The install-attribution SDK that reports where an install came from (conversion data).
class IInstallAttributionSdk {
public:
    virtual ~IInstallAttributionSdk() = default;
    virtual void SetIsDebug(bool debug) = 0;
    virtual void SetDevKey(const std::string& devKey) = 0;
    virtual void SetAppId(const std::string& appId) = 0;
    // Starts the SDK; its answers go to the named callback object.
    virtual void Init(const std::string& devKey, const std::string& callbackObjectName) = 0;
    virtual void GetConversionData(const std::string& callbackObjectName) = 0;
};

}  // namespace Platform

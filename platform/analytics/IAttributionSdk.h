#pragma once
#include <map>
#include <string>

namespace Platform {

// The attribution SDK: started with the account's key and secret, then told the user and events.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual void Start(const std::string& apiKey, const std::string& apiSecret) = 0;
    virtual void SetCustomUserId(const std::string& userId) = 0;
    virtual void Event(const std::string& eventName, const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace Platform

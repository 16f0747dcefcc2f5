#pragma once
#include <string>

namespace Quintara::Accounts {

// The framework's cloud-save service as the login module sees it: it is told the game user id
// after every login step that can change it.
class ICloudSaveServices {
public:
    virtual ~ICloudSaveServices() = default;
    virtual void SetUserId(const std::string& userId) = 0;
};

// The cloud-save services of this edition: never enabled, so they only keep the id they are told.
class DisabledCloudSaveServices : public ICloudSaveServices {
public:
    void SetUserId(const std::string& userId) override { UserId = userId; }
    std::string UserId;
};

}  // namespace Quintara::Accounts

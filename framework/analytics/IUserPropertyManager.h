#pragma once
#include <string>

namespace KVKit {

// Where analytics user properties go (the facade implements it).
class IUserPropertyManager {
public:
    virtual ~IUserPropertyManager() = default;
    virtual void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) = 0;
    virtual void IncrementUserProperty(const std::string& propertyName, int increment) = 0;
};

}  // namespace KVKit

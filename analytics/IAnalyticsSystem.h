#pragma once
#include <string>

namespace Quintara::Analytics {

// An adapter to one outside analytics service, registered in the facade by platform name.
class IAnalyticsSystem {
public:
    virtual ~IAnalyticsSystem() = default;
    virtual void Initialize() = 0;
    virtual void SetUserId(const std::string& userId) = 0;
};

}  // namespace Quintara::Analytics

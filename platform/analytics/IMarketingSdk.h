#pragma once
#include <string>

namespace Platform {

// The marketing SDK's incentivized-ad reports. Any of them may throw; callers carry on.
class IMarketingSdk {
public:
    virtual ~IMarketingSdk() = default;
    virtual void IncentivizedAdRequested(const std::string& adPartner) = 0;
    virtual void IncentivizedAdBegan(const std::string& adPartner) = 0;
    virtual void IncentivizedAdFinished(const std::string& adPartner) = 0;
};

}  // namespace Platform

#pragma once

namespace Quintara::Economy {

// A rewarded-video controller for one ad location.
class IRewardedAdController {
public:
    virtual ~IRewardedAdController() = default;
    virtual bool IsAvailable() const = 0;
    virtual void RequestAd() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quintara::Economy

#pragma once
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/ZandrelException.h"

namespace Platform::Zandrel {

// The ad-mediation network's rewarded videos. Every event carries the ad-unit id it is about and
// is raised on the main thread; the network may report the reward before or after the dismissal.
class IRewardedAdapter {
public:
    virtual ~IRewardedAdapter() = default;

    AdEvent<const std::string&> OnLoaded;
    AdEvent<const std::string&, const ZandrelException&> OnLoadFailed;
    AdEvent<const std::string&> OnDismissed;
    AdEvent<const std::string&> OnClicked;
    AdEvent<const std::string&> OnRewarded;
    AdEvent<const std::string&, const ZandrelException&> OnShowFailed;

    virtual void Load(const std::string& placementId) = 0;
    virtual void Show(const std::string& placementId, const std::string& gameLocation) = 0;
    virtual bool IsReady(const std::string& placementId) = 0;
};

}  // namespace Platform::Zandrel

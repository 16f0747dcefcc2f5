#pragma once
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/ZandrelException.h"

namespace Platform::Zandrel {

// The ad-mediation network's interstitials. Every event carries the ad-unit id it is about and
// is raised on the main thread.
class IInterstitialAdapter {
public:
    virtual ~IInterstitialAdapter() = default;

    AdEvent<const std::string&> OnLoaded;
    AdEvent<const std::string&, const ZandrelException&> OnLoadFailed;
    AdEvent<const std::string&> OnDismissed;
    AdEvent<const std::string&, const ZandrelException&> OnShowFailed;

    // Starts loading an ad for the ad unit.
    virtual void Load(const std::string& placementId) = 0;
    // Shows the loaded ad, naming the game location it is shown at.
    virtual void Show(const std::string& placementId, const std::string& gameLocation) = 0;
    virtual bool IsReady(const std::string& placementId) = 0;
};

}  // namespace Platform::Zandrel

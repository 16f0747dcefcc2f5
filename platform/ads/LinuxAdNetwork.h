#pragma once
#include <string>

#include "platform/ads/IBannerAds.h"
#include "platform/ads/IInterstitialAdapter.h"
#include "platform/ads/IRewardedAdapter.h"

namespace Platform::Zandrel {

// The ad network on Linux: there is none. Every load and show fails at once with the network's
// error, nothing is ever ready, and banner requests draw nothing. It never pretends an ad ran.
class LinuxAdNetwork : public IInterstitialAdapter, public IRewardedAdapter, public Platform::IBannerAds {
public:
    static constexpr const char* NotAvailable = "Ads are not available on this platform";

    // Loads and shows of either kind that were refused, for whoever wants to tell.
    int RefusedRequests() const { return refused_; }

    void Load(const std::string& placementId) override;
    void Show(const std::string& placementId, const std::string& gameLocation) override;
    bool IsReady(const std::string& placementId) override;

    void CreateBanner(const std::string& adUnitId, Platform::BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Platform::BannerColor color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;

private:
    int refused_ = 0;
};

}  // namespace Platform::Zandrel

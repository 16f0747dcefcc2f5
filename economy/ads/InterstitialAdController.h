#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "economy/ads/AdShowSupport.h"
#include "economy/ads/AdvertisementRemoteConfig.h"
#include "economy/ads/IInterstitialAdController.h"
#include "persistence/dao/CampaignType.h"

namespace Platform::Zandrel {
class IInterstitialAdapter;
class ZandrelException;
}  // namespace Platform::Zandrel

namespace Quintara::Economy::Ads {

// The level a player leaves when an interstitial could show: its campaign, its package and
// whether the package has a level after it.
struct InterstitialLevel {
    Campaign::CampaignType campaignType = Campaign::CampaignType::Classic;
    std::string packageId;
    bool hasNextLevel = false;
};

// Interstitials at one ad location over the ad network's adapter. It loads only when its owner
// asks, and the frequency cap is shared by every interstitial controller of the process.
class InterstitialAdController : public IInterstitialAdController {
public:
    // The interstitial ad unit (an id of the ad network's account, not a secret).
    static constexpr const char* AdUnitId = "5c0e8a61f3b2d947";

    // Throws KVKit::ArgumentNullException("interstitialAdsProvider") without an adapter.
    InterstitialAdController(std::shared_ptr<Platform::Zandrel::IInterstitialAdapter> interstitialAdsProvider,
                             std::string interstitialAdLocation);
    ~InterstitialAdController() override;

    // A controller over the ad network's adapter registered in the service locator; null when
    // none is registered (no ad network in this edition).
    static std::shared_ptr<InterstitialAdController> ForRegisteredAdapter(std::string interstitialAdLocation);

    bool IsAvailable() const override { return isAvailable_; }
    void RequestInterstitialAd() override;
    // Throws std::logic_error when no ad is loaded; owners test IsAvailable first.
    void ShowAd() override;
    void Dispose() override;

    int RequestCount() const { return support_.RequestCount(); }
    bool IsRequesting() const { return support_.IsRequesting(); }

    // The player holds no interstitials: VIP, or any of the no-ads credit.
    static bool RemovedInterstitials();
    // Interstitials are on and the gap since the last one (or since the first use) has passed.
    static bool CanShowInterstitial();
    static bool CanShowInterstitialInCurrentLevel(const InterstitialLevel& level);
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // The clock of the cap (the system clock unless replaced; null restores it).
    static void SetClockForTesting(Clock clock);
    // Forgets the shared cap and the clock (tests): the next use reads the record again.
    static void ResetForTesting();

private:
    void Loaded(const std::string& unit);
    void LoadFailed(const std::string& unit);
    void Dismissed(const std::string& unit);
    void ShowFailed(const std::string& unit);
    void EndShow();
    static void EnsureClassState();

    std::shared_ptr<Platform::Zandrel::IInterstitialAdapter> adProvider;
    std::string adLocation;
    bool isAvailable_ = false;
    bool isShowing_ = false;
    bool disposed_ = false;
    int dismissedToken_ = 0, showFailedToken_ = 0, loadedToken_ = 0, loadFailedToken_ = 0;
    AdShowSupport support_;

    static inline std::optional<AdvertisementRemoteConfig> advertisementRemoteConfig;
    // An absolute time, so that a change of the clock's zone or summer time moves no gap.
    static inline std::chrono::system_clock::time_point nextTimeToShow;
    static inline Clock clock_;
};

}  // namespace Quintara::Economy::Ads

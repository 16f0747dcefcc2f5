#pragma once
#include <memory>
#include <string>

#include "economy/ads/AdShowSupport.h"
#include "economy/ads/IRewardedAdController.h"

namespace KVKit {
class KVStopWatch;
}
namespace Platform::Zandrel {
class IRewardedAdapter;
}

namespace Quintara::Economy::Ads {

// Rewarded videos at one ad location over the ad network's adapter. After every finished ad it
// loads the next one, and after a failed load it tries again with a longer wait.
//
// The network may report the reward after the dismissal. A dismissal without a reward therefore
// waits LateRewardSeconds before it counts the ad as not watched; a reward in that time pays as
// usual, and a reward for the same ad that comes even later still pays (OnAdSuccessfullyWatched
// then follows the OnFailedToWatchAd of the dismissal). Each shown ad pays at most once and sends
// one impression, when it ended.
class RewardedAdController : public IRewardedAdController {
public:
    // The rewarded ad unit (an id of the ad network's account, not a secret).
    static constexpr const char* AdUnitId = "a3d71f09b6e254c8";
    static constexpr float LateRewardSeconds = 1.0f;

    // Throws KVKit::ArgumentNullException("rewardedAdsProvider") without an adapter.
    RewardedAdController(std::shared_ptr<Platform::Zandrel::IRewardedAdapter> rewardedAdsProvider,
                         std::string rewardedAdLocation);
    ~RewardedAdController() override;

    // A controller over the ad network's adapter registered in the service locator; null when
    // none is registered (no ad network in this edition).
    static std::shared_ptr<RewardedAdController> ForRegisteredAdapter(std::string rewardedAdLocation);

    bool IsAvailable() const override { return isAvailable_; }
    void RequestRewardedVideoAd() override;
    // Throws std::logic_error when no ad is loaded; owners test IsAvailable first.
    void ShowAd() override;
    void Dispose() override;

    // Reachable through the class only: the ad could not be shown.
    KVKit::Event<> OnRewardedVideoFailedToDisplay;

    int RequestCount() const { return support_.RequestCount(); }
    bool IsRequesting() const { return support_.IsRequesting(); }
    bool IsAdVisible() const { return isAdVisible; }

private:
    void Loaded(const std::string& unit);
    void LoadFailed(const std::string& unit);
    void Rewarded(const std::string& unit);
    void Dismissed(const std::string& unit);
    void ShowFailed(const std::string& unit);
    void EndOfAd(bool watched);
    void StopLateRewardWait();

    std::shared_ptr<Platform::Zandrel::IRewardedAdapter> adProvider;
    std::string adLocation;
    bool isAvailable_ = false;
    bool successfullyWatched = false;
    bool isAdVisible = false;
    // The ad shown last was dismissed, has not paid, and a reward for it would still pay.
    bool awaitingLateReward_ = false;
    bool disposed_ = false;
    int loadedToken_ = 0, loadFailedToken_ = 0, rewardedToken_ = 0, dismissedToken_ = 0, showFailedToken_ = 0;
    std::shared_ptr<KVKit::KVStopWatch> lateRewardWait_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    AdShowSupport support_;
};

}  // namespace Quintara::Economy::Ads

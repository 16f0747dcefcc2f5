/*
 * Takes one ad unit round a loop of load, show, outcome and next load, driven by the network's
 * callbacks, which ignore other units' ids. ShowAd needs an earlier Loaded and marks the ad
 * visible; that flag then decides whether a dismissal or a failed show still counts, so an ad ends
 * once. A reward ends it at once, while a dismissal starts a timer that ends it as not watched.
 * Dispose has to run before the object goes, since the callbacks and the timer hold a plain this.
 */
#include "economy/ads/RewardedAdController.h"

#include <stdexcept>

#include "analytics/QuintaraAmplitudeAnalytics.h"
#include "engine/core/Debug.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/time/KVStopWatch.h"
#include "framework/time/KVTimer.h"
#include "platform/ads/IRewardedAdapter.h"
#include "startup/services/GameServices.h"

namespace Quintara::Economy::Ads {
namespace {

constexpr const char* NoAdError = "RewardedAdController: Trying to ShowAd with no ad available.";
constexpr const char* AdType = "VideoReward";

}  // namespace

std::shared_ptr<RewardedAdController> RewardedAdController::ForRegisteredAdapter(std::string rewardedAdLocation) {
    auto adapter = ServiceLocator::GameServices::GetService<Platform::Zandrel::IRewardedAdapter>();
    if (!adapter) return nullptr;
    return std::make_shared<RewardedAdController>(std::move(adapter), std::move(rewardedAdLocation));
}

RewardedAdController::RewardedAdController(std::shared_ptr<Platform::Zandrel::IRewardedAdapter> rewardedAdsProvider,
                                           std::string rewardedAdLocation)
    : adProvider(std::move(rewardedAdsProvider)), adLocation(std::move(rewardedAdLocation)) {
    // Tests the member, because the parameter has been moved from and is empty by now.
    if (!adProvider) throw KVKit::ArgumentNullException("rewardedAdsProvider");
    using Platform::Zandrel::ZandrelException;
    loadedToken_ = adProvider->OnLoaded.Add([this](const std::string& unit) { Loaded(unit); });
    loadFailedToken_ =
        adProvider->OnLoadFailed.Add([this](const std::string& unit, const ZandrelException&) { LoadFailed(unit); });
    rewardedToken_ = adProvider->OnRewarded.Add([this](const std::string& unit) { Rewarded(unit); });
    dismissedToken_ = adProvider->OnDismissed.Add([this](const std::string& unit) { Dismissed(unit); });
    showFailedToken_ =
        adProvider->OnShowFailed.Add([this](const std::string& unit, const ZandrelException&) { ShowFailed(unit); });
}

RewardedAdController::~RewardedAdController() { Dispose(); }

void RewardedAdController::RequestRewardedVideoAd() {
    if (disposed_ || !adProvider) return;
    support_.StartLoad([this] { adProvider->Load(AdUnitId); });
}

void RewardedAdController::ShowAd() {
    if (!isAvailable_) {
        // Refused before any state changes, so a show without an ad neither mutes the audio nor
        // loses a reward still owed.
        Engine::Debug::LogError(NoAdError);
        throw std::logic_error(NoAdError);
    }
    // A reward still owed to the ad before pays no longer once another one runs.
    StopLateRewardWait();
    awaitingLateReward_ = false;
    isAvailable_ = false;
    successfullyWatched = false;
    // Visible and silenced before the network is asked: it may answer before Show returns.
    isAdVisible = true;
    support_.Mute();
    AdShowSupport::ReportBegan();
    adProvider->Show(AdUnitId, adLocation);
}

void RewardedAdController::Loaded(const std::string& unit) {
    if (unit != AdUnitId) return;
    isAvailable_ = true;
    support_.LoadEnded(true);
    OnAdRequestValid.Invoke();
}

void RewardedAdController::LoadFailed(const std::string& unit) {
    if (unit != AdUnitId) return;
    isAvailable_ = false;
    support_.LoadEnded(false);
    OnAdRequestInvalid.Invoke();
    // LoadEnded comes first, because a request made while a load is still under way starts
    // nothing.
    RequestRewardedVideoAd();
}

void RewardedAdController::Rewarded(const std::string& unit) {
    if (unit != AdUnitId) return;
    if (isAdVisible) {
        StopLateRewardWait();
        successfullyWatched = true;
        EndOfAd(true);
        return;
    }
    if (!awaitingLateReward_) return;  // no ad of ours ran, or it has paid already
    // The dismissal counted the ad as not watched a while ago; the reward still pays.
    awaitingLateReward_ = false;
    // EndOfAd has already sent the impression with watched false, so this path pays without
    // sending another one or requesting a load.
    successfullyWatched = true;
    OnAdSuccessfullyWatched.Invoke();
    AdShowSupport::ReportFinished();
}

void RewardedAdController::Dismissed(const std::string& unit) {
    // A wait already pending means a second dismissal, which must not start the time again.
    if (unit != AdUnitId || !isAdVisible || lateRewardWait_) return;
    // The audio comes back with the game; the ad's outcome waits a moment for a late reward.
    support_.Unmute();
    std::weak_ptr<bool> alive = alive_;
    lateRewardWait_ = KVKit::KVTimer::RunWithDelay(
        LateRewardSeconds,
        [this, alive] {
            // Dispose drops alive_, so a timer that still fires afterwards leaves before it
            // touches this.
            if (alive.expired()) return;
            lateRewardWait_.reset();
            if (!isAdVisible) return;
            successfullyWatched = false;
            EndOfAd(false);
            // Set on this path alone, so a reward that follows a paid ad or a failed show pays
            // nothing.
            awaitingLateReward_ = true;
        },
        1);
}

void RewardedAdController::EndOfAd(bool watched) {
    if (!isAdVisible) return;
    // Cleared before subscribers run, so a network report arriving from inside them cannot end the
    // ad twice.
    isAdVisible = false;
    support_.Unmute();
    if (watched) {
        OnAdSuccessfullyWatched.Invoke();
        AdShowSupport::ReportFinished();
    } else {
        OnFailedToWatchAd.Invoke();
    }
    Analytics::QuintaraAmplitudeAnalytics::AdsImpression::Send(adLocation, "", AdType, watched);
    RequestRewardedVideoAd();
}

void RewardedAdController::ShowFailed(const std::string& unit) {
    if (unit != AdUnitId || !isAdVisible) return;
    // A show can be reported as failed even after its dismissal; the pending wait must not then
    // count it as not watched.
    StopLateRewardWait();
    isAdVisible = false;
    support_.Unmute();
    OnRewardedVideoFailedToDisplay.Invoke();
}

void RewardedAdController::StopLateRewardWait() {
    if (lateRewardWait_ && lateRewardWait_->IsActive()) lateRewardWait_->Stop();
    lateRewardWait_.reset();
}

void RewardedAdController::Dispose() {
    // The destructor calls this again after an owner has, and the second call must change nothing.
    if (disposed_) return;
    disposed_ = true;
    alive_.reset();
    StopLateRewardWait();
    isAdVisible = false;
    awaitingLateReward_ = false;
    OnAdSuccessfullyWatched = {};
    OnFailedToWatchAd = {};
    OnAdRequestValid = {};
    OnAdRequestInvalid = {};
    OnRewardedVideoFailedToDisplay = {};
    if (adProvider) {
        adProvider->OnLoaded.Remove(loadedToken_);
        adProvider->OnLoadFailed.Remove(loadFailedToken_);
        adProvider->OnRewarded.Remove(rewardedToken_);
        adProvider->OnDismissed.Remove(dismissedToken_);
        adProvider->OnShowFailed.Remove(showFailedToken_);
    }
    support_.Cancel();
    // Gives the sound back when an ad was still on screen; after a dismissal it is back already.
    support_.Unmute();
}

}  // namespace Quintara::Economy::Ads

/*
 * Loads and shows interstitials through the network's adapter and decides when one may appear.
 * RequestInterstitialAd starts a delayed load, Loaded makes the ad available, ShowAd uses it up,
 * and Dismissed or ShowFailed ends the show and restores the audio. The remote record and the
 * earliest next show time are static, so an ad shown by one controller delays them all. ShowAd
 * does not test that time itself; owners ask the static CanShow methods first.
 */
#include "economy/ads/InterstitialAdController.h"

#include <stdexcept>

#include "analytics/QuintaraAmplitudeAnalytics.h"
#include "economy/KVShop.h"
#include "economy/softcurrency/CreditsNames.h"
#include "engine/core/Debug.h"
#include "framework/errors/ArgumentNullException.h"
#include "platform/ads/IInterstitialAdapter.h"
#include "startup/constants/TutorialConstants.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Economy::Ads {
namespace {

constexpr const char* NoAdError = "InterstitialAdController: Trying to ShowAd with no ad available.";

std::chrono::system_clock::time_point Now(const InterstitialAdController::Clock& clock) {
    return clock ? clock() : std::chrono::system_clock::now();
}

}  // namespace

std::shared_ptr<InterstitialAdController> InterstitialAdController::ForRegisteredAdapter(
    std::string interstitialAdLocation) {
    auto adapter = ServiceLocator::GameServices::GetService<Platform::Zandrel::IInterstitialAdapter>();
    if (!adapter) return nullptr;
    return std::make_shared<InterstitialAdController>(std::move(adapter), std::move(interstitialAdLocation));
}

InterstitialAdController::InterstitialAdController(
    std::shared_ptr<Platform::Zandrel::IInterstitialAdapter> interstitialAdsProvider,
    std::string interstitialAdLocation)
    : adProvider(std::move(interstitialAdsProvider)), adLocation(std::move(interstitialAdLocation)) {
    // Tested before the subscriptions below, which dereference the adapter.
    if (!adProvider) throw KVKit::ArgumentNullException("interstitialAdsProvider");
    dismissedToken_ = adProvider->OnDismissed.Add([this](const std::string& unit) { Dismissed(unit); });
    showFailedToken_ = adProvider->OnShowFailed.Add(
        [this](const std::string& unit, const Platform::Zandrel::ZandrelException&) { ShowFailed(unit); });
    loadedToken_ = adProvider->OnLoaded.Add([this](const std::string& unit) { Loaded(unit); });
    loadFailedToken_ = adProvider->OnLoadFailed.Add(
        [this](const std::string& unit, const Platform::Zandrel::ZandrelException&) { LoadFailed(unit); });
}

InterstitialAdController::~InterstitialAdController() { Dispose(); }

void InterstitialAdController::RequestInterstitialAd() {
    if (disposed_ || !adProvider) return;
    // Capturing this is sound because support_ is a member: Dispose cancels the wait, and the
    // callback is dropped once support_ is gone.
    support_.StartLoad([this] { adProvider->Load(AdUnitId); });
}

void InterstitialAdController::ShowAd() {
    if (!isAvailable_) {
        Engine::Debug::LogError(NoAdError);
        throw std::logic_error(NoAdError);
    }
    EnsureClassState();
    isAvailable_ = false;
    // The gap counts from the call to ShowAd, not from the dismissal: with 300 seconds configured,
    // an ad shown at 12:00:00 blocks the next until after 12:05:00.
    nextTimeToShow = Now(clock_) + std::chrono::seconds(advertisementRemoteConfig->SecondsBetweenInterstitials);
    // Silenced before the network is asked: it may close the ad before Show returns.
    isShowing_ = true;
    support_.Mute();
    AdShowSupport::ReportBegan();
    adProvider->Show(AdUnitId, adLocation);
}

void InterstitialAdController::Loaded(const std::string& unit) {
    if (unit != AdUnitId) return;
    // The ad is marked available and the request closed before listeners run, so a handler may
    // call ShowAd or request another load at once.
    isAvailable_ = true;
    support_.LoadEnded(true);
    OnAdLoaded.Invoke();
}

void InterstitialAdController::LoadFailed(const std::string& unit) {
    if (unit != AdUnitId) return;
    support_.LoadEnded(false);
    OnAdLoadFailed.Invoke();
}

void InterstitialAdController::Dismissed(const std::string& unit) {
    if (unit != AdUnitId) return;
    // Saved before EndShow clears it. All controllers share AdUnitId, so the adapter can also
    // report an ad that another controller showed; ran is then false and no impression is sent
    // from here.
    const bool ran = isShowing_;
    EndShow();
    OnAdDismissed.Invoke();
    if (!ran) return;
    // The impression is counted once the ad has run, never when it is only asked for.
    Analytics::QuintaraAmplitudeAnalytics::AdsImpression::Send(adLocation, "", "Interstitial", true);
    AdShowSupport::ReportFinished();
}

void InterstitialAdController::ShowFailed(const std::string& unit) {
    if (unit != AdUnitId) return;
    EndShow();
    OnAdFailedToDisplay.Invoke();
}

void InterstitialAdController::EndShow() {
    isShowing_ = false;
    support_.Unmute();
}

void InterstitialAdController::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Listeners are dropped first, so nothing done below can notify an owner that is letting go.
    OnAdLoadFailed = {};
    OnAdLoaded = {};
    OnAdFailedToDisplay = {};
    OnAdDismissed = {};
    if (adProvider) {
        // The subscriptions capture this; left in place, the adapter would call into a destroyed
        // controller.
        adProvider->OnDismissed.Remove(dismissedToken_);
        adProvider->OnShowFailed.Remove(showFailedToken_);
        adProvider->OnLoaded.Remove(loadedToken_);
        adProvider->OnLoadFailed.Remove(loadFailedToken_);
    }
    support_.Cancel();
    EndShow();
}

void InterstitialAdController::EnsureClassState() {
    // Runs once per process until a reset. The wait for the first interstitial therefore starts at
    // the first use of the cap, not at program start.
    if (advertisementRemoteConfig) return;
    advertisementRemoteConfig = AdvertisementRemoteConfig::Load();
    nextTimeToShow = Now(clock_) + std::chrono::seconds(advertisementRemoteConfig->SecondsToFirstInterstitial);
}

bool InterstitialAdController::RemovedInterstitials() {
    // The answer does not use the record; the call only makes sure that the countdown to the first
    // interstitial has begun.
    EnsureClassState();
    auto vip = ServiceLocator::GameServices::GetService<Economy::Vip::IVipService>();
    if (vip && vip->IsVip()) return true;
    auto credits = KVShop::Credits();
    return credits && credits->GetCreditValue(CreditsNames::NoAds) > 0;
}

bool InterstitialAdController::CanShowInterstitial() {
    EnsureClassState();
    // Strictly later: at the exact moment of nextTimeToShow the answer is still no.
    return advertisementRemoteConfig->InterstitialEnabled && Now(clock_) > nextTimeToShow;
}

bool InterstitialAdController::CanShowInterstitialInCurrentLevel(const InterstitialLevel& level) {
    using Campaign::CampaignType;
    if (RemovedInterstitials()) return false;
    if (!CanShowInterstitial()) return false;
    if (level.packageId == Constants::TutorialConstants::TutorialPackageId) return false;
    // A daily level may show an ad without a successor; in other campaigns the last level of a
    // package shows none.
    if (level.campaignType != CampaignType::Daily && !level.hasNextLevel) return false;
    // Read afresh on each call, unlike the cached ad record, and applied to the classic campaign
    // alone.
    if (level.campaignType == CampaignType::Classic && ProgressionAdLockConfig::Load().IsEnabled) return false;
    return true;
}

void InterstitialAdController::SetClockForTesting(Clock clock) { clock_ = std::move(clock); }

void InterstitialAdController::ResetForTesting() {
    advertisementRemoteConfig.reset();
    nextTimeToShow = {};
    clock_ = nullptr;
}

}  // namespace Quintara::Economy::Ads

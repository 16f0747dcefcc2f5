/*
 * Runs the steps around an ad that do not depend on the ad network: a delayed load, the marketing
 * reports and the audio mute. StartLoad holds isRequesting_ from the start of the wait until
 * LoadEnded or Cancel clears it, so further requests in between are ignored.
 */
#include "economy/ads/AdShowSupport.h"

#include "economy/ads/AdRequestConstants.h"
#include "economy/ads/IAdAudio.h"
#include "framework/time/KVStopWatch.h"
#include "framework/time/KVTimer.h"
#include "platform/analytics/IMarketingSdk.h"
#include "startup/services/GameServices.h"

namespace Quintara::Economy::Ads {
namespace {

using ServiceLocator::GameServices;

// Does nothing without a registered SDK.
template <class Call>
void TellMarketing(Call call) {
    auto sdk = GameServices::GetService<Platform::IMarketingSdk>();
    if (!sdk) return;
    try {
        call(*sdk);
    } catch (...) {
        // The marketing report is a side note of the ad; the ad goes on without it.
    }
}

}  // namespace

// Destroying the object in the middle of an ad still stops the wait and gives the audio back.
AdShowSupport::~AdShowSupport() {
    Cancel();
    Unmute();
}

void AdShowSupport::StartLoad(std::function<void()> load) {
    if (isRequesting_) return;
    isRequesting_ = true;
    // Counted at the start, so failures lengthen the wait: counts 0, 1, 2 and 3 give 0.128, 0.256,
    // 0.512 and 1.024 seconds.
    const int count = requestCount_++;
    const float seconds = static_cast<float>(AdRequestConstants::GetRequestWaitTime(count)) / 1000.0f;
    std::weak_ptr<bool> alive = alive_;
    wait_ = KVKit::KVTimer::RunWithDelay(
        seconds,
        [this, alive, load = std::move(load)] {
            // Once the object is gone the weak pointer has expired, and the callback returns
            // before touching any member.
            if (alive.expired()) return;
            wait_.reset();
            load();
            ReportRequested();
        },
        1);
}

void AdShowSupport::LoadEnded(bool succeeded) {
    isRequesting_ = false;
    if (succeeded) requestCount_ = 0;
}

// requestCount_ is kept, so cancelling does not shorten the next wait.
void AdShowSupport::Cancel() {
    if (wait_ && wait_->IsActive()) wait_->Stop();
    wait_.reset();
    isRequesting_ = false;
}

void AdShowSupport::Mute() {
    if (muted_) return;
    muted_ = true;
    if (auto audio = GameServices::GetService<IAdAudio>()) audio->Mute();
}

void AdShowSupport::Unmute() {
    if (!muted_) return;
    muted_ = false;
    if (auto audio = GameServices::GetService<IAdAudio>()) audio->Unmute();
}

void AdShowSupport::ReportRequested() {
    TellMarketing([](Platform::IMarketingSdk& sdk) { sdk.IncentivizedAdRequested(AdPartner); });
}
void AdShowSupport::ReportBegan() {
    TellMarketing([](Platform::IMarketingSdk& sdk) { sdk.IncentivizedAdBegan(AdPartner); });
}
void AdShowSupport::ReportFinished() {
    TellMarketing([](Platform::IMarketingSdk& sdk) { sdk.IncentivizedAdFinished(AdPartner); });
}

}  // namespace Quintara::Economy::Ads
